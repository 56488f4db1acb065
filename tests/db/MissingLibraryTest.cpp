// Without a usable client library the connection raises a plain error that names every file tried.
#include "ClientLibrary.h"
#include "EZSQLException.h"
#include "ShopConnectionSettings.h"
#include "TZConnection.h"

#include <gtest/gtest.h>

namespace {

const char* const expected =
    "No dynamic library from the list libtarsilo-absent-client.so.3, libm.so.6, libtarsilo-absent-client.so found";

TEST(MissingClientLibrary, OpeningRaisesAPlainErrorNamingTheList)
{
    // libm loads but is no client library: it must be passed over, not bound.
    ClientLibrary::useLibraryNames({"libtarsilo-absent-client.so.3", "libm.so.6", "libtarsilo-absent-client.so"});
    const ConnectionSettings settings = shopConnectionSettings();
    for (int attempt = 0; attempt < 2; ++attempt) {
        TZConnection connection;
        connection.beginLoading();
        connection.applySettings(settings);
        try {
            connection.Loaded();
            ADD_FAILURE() << "no error raised";
        } catch (const EZSQLException& error) {
            ADD_FAILURE() << "a database error where a plain one belongs: " << error.what();
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), expected);
        }
        EXPECT_FALSE(connection.connected());
    }
}

} // namespace
