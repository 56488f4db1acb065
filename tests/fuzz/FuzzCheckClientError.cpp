// Properties of CheckClientError, none of them a second copy of the code: it raises exactly when the
// client reports a number other than 0 and a message with a byte above 32; the EZSQLException
// carries that number and "Transaksi gagal : " followed by a text that neither starts nor ends with
// a byte of 32 or below; a duplicate-entry message gets the fixed frame, any other message gives a
// piece of itself; the text is never longer than the prefix, the message and the frame.
// The client is the real bound library with mysql_errno/mysql_error answering fuzz data.
#include "ClientError.h"
#include "ClientLibrary.h"
#include "EZSQLException.h"
#include "FuzzCheck.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Input layout: flags byte (bit 0: the client returns no message at all), 4 bytes error number,
// then the message, cut at its first NUL as a C client would.
struct FakeError {
    bool noMessage = false;
    unsigned int number = 0;
    std::string message;
};

FakeError* fakeOf(MysqlHandle* handle)
{
    return reinterpret_cast<FakeError*>(handle);
}

unsigned int CLIENT_CALL fakeErrno(MysqlHandle* handle)
{
    return fakeOf(handle)->number;
}

const char* CLIENT_CALL fakeError(MysqlHandle* handle)
{
    return fakeOf(handle)->noMessage ? nullptr : fakeOf(handle)->message.c_str();
}

const ClientLibrary& fakeClient()
{
    static const ClientLibrary client = [] {
        ClientLibrary copy(ClientLibrary::instance());
        copy.mysql_errno = fakeErrno;
        copy.mysql_error = fakeError;
        return copy;
    }();
    return client;
}

bool blank(unsigned char c)
{
    return c <= 32;
}

bool hasNonBlank(const std::string& text)
{
    for (char c : text) {
        if (!blank(static_cast<unsigned char>(c)))
            return true;
    }
    return false;
}

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// After any leading blanks, the first fifteen bytes spell "duplicate entry" in any case.
bool isDuplicateEntry(const std::string& text)
{
    std::string::size_type i = 0;
    while (i < text.size() && blank(static_cast<unsigned char>(text[i])))
        ++i;
    static const char word[] = "duplicate entry";
    for (int k = 0; k < 15; ++k, ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != word[k])
            return false;
    }
    return true;
}

const std::string prefix = "Transaksi gagal : ";
const std::string frameStart = "kode ";
const std::string frameEnd = " sudah ada \rSilahkan masukkan kode yang lain\rTekan ESC atau BATAL untuk membatalkan";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FakeError fake;
    if (size >= 1)
        fake.noMessage = data[0] & 1;
    if (size >= 5)
        std::memcpy(&fake.number, data + 1, 4);
    if (size > 5) {
        const char* text = reinterpret_cast<const char*>(data + 5);
        fake.message.assign(text, strnlen(text, size - 5));
    }
    const std::string message = fake.noMessage ? "" : fake.message;
    const bool mustRaise = fake.number != 0 && hasNonBlank(message);
    try {
        CheckClientError(fakeClient(), reinterpret_cast<MysqlHandle*>(&fake), "fuzz");
        require(!mustRaise, "an error with number and message is raised");
    } catch (const EZSQLException& error) {
        require(mustRaise, "nothing is raised for number 0 or a blank message");
        require(error.errorCode() == static_cast<int>(fake.number), "the error keeps the client's number");
        const std::string raised = error.what();
        require(startsWith(raised, prefix), "the message starts with the prefix");
        const std::string text = raised.substr(prefix.size());
        require(!text.empty() && !blank(static_cast<unsigned char>(text.front()))
                    && !blank(static_cast<unsigned char>(text.back())),
                "the client's text is trimmed of bytes 0..32");
        require(raised.size() <= prefix.size() + message.size() + frameStart.size() + frameEnd.size(),
                "never longer than the prefix, the message and the frame");
        if (isDuplicateEntry(message))
            require(startsWith(text, frameStart) && endsWith(text, frameEnd), "duplicate entry: the fixed frame");
        else
            require(message.find(text) != std::string::npos, "any other message: a piece of itself");
    }
    return 0;
}
