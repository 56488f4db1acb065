// Encrypts a few bytes with an RSA public key as the client library's caching_sha2_password does
// on its full path: the key from PEM through CryptImportPublicKeyInfoEx2, then BCryptEncrypt with
// BCRYPT_PAD_OAEP and SHA-1. Prints the outcome; exits with BCryptEncrypt's status (0 when it
// works), or with the failing step's error turned into an HRESULT.
#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>

#include <cstdio>
#include <vector>

namespace {

// Any 2048-bit key: only the encryption is tried, never its result.
const char publicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAtMsgyIJgFRkM4hwi/w8Y\n"
    "y0tDsDe25OgbdHSDMRBKxxRY6LrpkQcRxAaHMxcIhhE6U4PZJ/pNwrzzJkCMndcb\n"
    "n9fTE/lY9CywROZM5quVw/vT+cPFcDLWaV5I6Ibw+V9feRSUSRcT55WSFJFTMyXf\n"
    "Zmnyo7pTQaIhYQoDFxuTjpfkPrrILOhpALeeEtXBSAdK8QkVaf6tNp7+aPcJNUpI\n"
    "OWcYJxfSW7SYctz91upsJqhOxVnCWvhNHDwEX1CtB4kCm3dMxryb77YDRhdaKBtg\n"
    "Yqb3xYqbzn7MnhDUMtW1Euzql/HN8vkAQxHDYkBkhpyPZ/kgfUytL4cbuUkC7u4b\n"
    "CwIDAQAB\n"
    "-----END PUBLIC KEY-----\n";

int failedStep(const char* step)
{
    const DWORD error = GetLastError();
    std::printf("%s failed: error %lu\n", step, error);
    return static_cast<int>(HRESULT_FROM_WIN32(error));
}

} // namespace

int main()
{
    DWORD derLength = 0;
    if (!CryptStringToBinaryA(publicKey, 0, CRYPT_STRING_BASE64HEADER, nullptr, &derLength, nullptr, nullptr))
        return failedStep("CryptStringToBinaryA");
    std::vector<BYTE> der(derLength);
    if (!CryptStringToBinaryA(publicKey, 0, CRYPT_STRING_BASE64HEADER, der.data(), &derLength, nullptr, nullptr))
        return failedStep("CryptStringToBinaryA");
    CERT_PUBLIC_KEY_INFO* info = nullptr;
    DWORD infoLength = 0;
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, der.data(), derLength, CRYPT_DECODE_ALLOC_FLAG,
                             nullptr, &info, &infoLength))
        return failedStep("CryptDecodeObjectEx");
    BCRYPT_KEY_HANDLE key = nullptr;
    const BOOL imported = CryptImportPublicKeyInfoEx2(X509_ASN_ENCODING, info, CRYPT_OID_INFO_PUBKEY_ENCRYPT_KEY_FLAG,
                                                     nullptr, &key);
    LocalFree(info);
    if (!imported)
        return failedStep("CryptImportPublicKeyInfoEx2");

    BYTE plain[21] = "a password, xor-ed.";
    BYTE cipher[512];
    ULONG cipherLength = 0;
    BCRYPT_OAEP_PADDING_INFO padding{};
    padding.pszAlgId = BCRYPT_SHA1_ALGORITHM;
    const NTSTATUS status = BCryptEncrypt(key, plain, sizeof plain, &padding, nullptr, 0, cipher, sizeof cipher,
                                          &cipherLength, BCRYPT_PAD_OAEP);
    BCryptDestroyKey(key);
    std::printf("BCryptEncrypt with BCRYPT_PAD_OAEP: status 0x%08lX\n", static_cast<unsigned long>(status));
    return static_cast<int>(status);
}
