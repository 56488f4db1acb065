// Property: a text whose first fifteen bytes spell "duplicate entry" (ASCII letters in any case)
// becomes the three-line Indonesian text keeping the bytes after them up to the second apostrophe;
// every other text comes back byte for byte.
#include "ClientError.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <string>

namespace {

bool spellsDuplicateEntry(const std::string& text)
{
    static const char word[] = "duplicate entry";
    if (text.size() < 15)
        return false;
    for (int i = 0; i < 15; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != static_cast<unsigned char>(word[i]) && c != static_cast<unsigned char>(word[i] - 32 * (word[i] != ' ')))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string result = RewriteDuplicateEntry(text);
    if (!spellsDuplicateEntry(text)) {
        require(result == text, "text not starting with duplicate entry is unchanged");
        return 0;
    }
    std::string::size_type end = text.size();
    const std::string::size_type first = text.find('\'', 15);
    if (first != std::string::npos) {
        const std::string::size_type second = text.find('\'', first + 1);
        if (second != std::string::npos)
            end = second + 1;
    }
    require(result == "kode " + text.substr(15, end - 15)
                + " sudah ada \rSilahkan masukkan kode yang lain\rTekan ESC atau BATAL untuk membatalkan",
            "duplicate entry text keeps the value up to the second apostrophe");
    return 0;
}
