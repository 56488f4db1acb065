/*
 * Turns the client's last error on a handle into an exception that carries its number, with
 * duplicate-key messages reworded on the way. It throws only when there is both a non-zero number
 * and some text left after trimming.
 */
#include "ClientError.h"

#include "BlankTrim.h"
#include "ClientLibrary.h"
#include "EZSQLException.h"

namespace {

char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

void CheckClientError(const ClientLibrary& client, MysqlHandle* handle, const std::string& /*context*/)
{
    const char* message = client.mysql_error(handle);
    std::string text = trimmedOfBlanks(message ? message : "");
    const unsigned int number = client.mysql_errno(handle);
    text = RewriteDuplicateEntry(text);
    if (number == 0 || text.empty())
        return;
    throw EZSQLException("Transaksi gagal : " + text, static_cast<int>(number));
}

std::string RewriteDuplicateEntry(const std::string& text)
{
    static const std::string marker = "DUPLICATE ENTRY";
    if (text.size() < marker.size())
        return text;
    // The prefix is compared without regard to ASCII case; text that differs is returned
    // unchanged.
    for (std::string::size_type i = 0; i < marker.size(); ++i) {
        if (asciiUpper(text[i]) != marker[i])
            return text;
    }
    std::string quoted;
    int apostrophes = 0;
    // Copies up to and including the second apostrophe, so "Duplicate entry 'A1' for key 1" leaves
    // " 'A1'" with its leading space and drops the key.
    for (std::string::size_type i = marker.size(); i < text.size() && apostrophes < 2; ++i) {
        quoted += text[i];
        if (text[i] == '\'')
            ++apostrophes;
    }
    return "kode " + quoted + " sudah ada \rSilahkan masukkan kode yang lain\rTekan ESC atau BATAL untuk membatalkan";
}
