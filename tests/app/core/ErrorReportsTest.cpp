#include "ErrorReports.h"

#include "EZSQLException.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(EventErrorText, AppendsStopOnlyAfterBytesAboveStop)
{
    const struct {
        std::string message, shown;
    } cases[] = {
        {"Transaksi gagal : Table 'toko_1_3.setup_perusahaan' doesn't exist",
         "Transaksi gagal : Table 'toko_1_3.setup_perusahaan' doesn't exist."},
        {"Error 42", "Error 42."},
        {"ends with slash/", "ends with slash/."},          // '/' is 47
        {"Unknown column 'urlserver' in 'SET'", "Unknown column 'urlserver' in 'SET'"},
        {"(using password: NO)", "(using password: NO)"},
        {"already.", "already."},
        {"dash-", "dash-"},
        {"comma,", "comma,"},
        {"trailing space ", "trailing space "},
        {"line\r", "line\r"},
        {"accent \xE9", "accent \xE9."},                   // compared as an unsigned byte
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eventErrorText(c.message), c.shown) << c.message;
}

TEST(LastResortText, FillsThePatternAndAddsStopUnlessPresent)
{
    const struct {
        std::string message, text;
    } cases[] = {
        {"Transaksi gagal : Can't connect to local server through socket '/run/mysqld/mysqld.sock' (2)",
         "Exception EZSQLException in module tarsilo at 0001A2B3.\r\n"
         "Transaksi gagal : Can't connect to local server through socket '/run/mysqld/mysqld.sock' (2).\r\n"},
        {"ends with stop.", "Exception EZSQLException in module tarsilo at 0001A2B3.\r\nends with stop.\r\n"},
        {"", "Exception EZSQLException in module tarsilo at 0001A2B3.\r\n\r\n"},
        {"quote'", "Exception EZSQLException in module tarsilo at 0001A2B3.\r\nquote'.\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lastResortText("EZSQLException", "tarsilo", 0x1A2B3, c.message), c.text) << c.message;
}

TEST(LastResortText, OffsetHasEightHexDigits)
{
    EXPECT_EQ(lastResortText("Exception", "tarsilo.exe", 0, "x"), "Exception Exception in module tarsilo.exe at 00000000.\r\nx.\r\n");
    EXPECT_EQ(lastResortText("Exception", "m", 0xDEADBEEF, "x"), "Exception Exception in module m at DEADBEEF.\r\nx.\r\n");
}

TEST(ErrorKindName, DatabaseErrorsAndPlainErrors)
{
    EXPECT_EQ(errorKindName(EZSQLException("Transaksi gagal : x", 2002)), "EZSQLException");
    EXPECT_EQ(errorKindName(std::runtime_error("No dynamic library from the list libmariadb.so.3 found")), "Exception");
    EXPECT_EQ(errorKindName(std::logic_error("x")), "Exception");
}

TEST(WithNewlines, CarriageReturnsBecomeLineBreaks)
{
    EXPECT_EQ(withNewlines("kode  'B-01' sudah ada \rSilahkan masukkan kode yang lain\rTekan ESC"),
              "kode  'B-01' sudah ada \nSilahkan masukkan kode yang lain\nTekan ESC");
    EXPECT_EQ(withNewlines("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(withNewlines("a\r\r\nb\n"), "a\n\nb\n");
    EXPECT_EQ(withNewlines("plain"), "plain");
}
