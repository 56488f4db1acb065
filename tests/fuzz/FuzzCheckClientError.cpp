// Property: CheckClientError raises exactly when the client reports a number other than 0 and a
// message that is not blank; the raised EZSQLException carries that number and the message trimmed
// of bytes 0..32 at both ends (duplicate-key wording applied), after "Transaksi gagal : ".
// The client is the real bound library with mysql_errno/mysql_error answering fuzz data.
#include "ClientError.h"
#include "ClientLibrary.h"
#include "EZSQLException.h"
#include "FuzzCheck.h"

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

std::string trimmedOfControlsAndSpaces(const std::string& text)
{
    std::string::size_type begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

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
    const std::string text = RewriteDuplicateEntry(trimmedOfControlsAndSpaces(fake.noMessage ? "" : fake.message));
    const bool mustRaise = fake.number != 0 && !text.empty();
    try {
        CheckClientError(fakeClient(), reinterpret_cast<MysqlHandle*>(&fake), "fuzz");
        require(!mustRaise, "an error with number and message is raised");
    } catch (const EZSQLException& error) {
        require(mustRaise, "nothing is raised for number 0 or a blank message");
        require(error.errorCode() == static_cast<int>(fake.number), "the error keeps the client's number");
        require(error.what() == "Transaksi gagal : " + text, "the message is the trimmed client text after the prefix");
    }
    return 0;
}
