#include "DatabaseCycle.h"

#include "FormDefinition.h"
#include "RawConnection.h"
#include "TZConnection.h"
#include "TZQuery.h"
#include "UrlUpdate.h"

#include <string>

void openAsLoaded(TZConnection& connection, const ConnectionSettings& settings)
{
    connection.beginLoading();
    connection.applySettings(settings);
    connection.Loaded();
}

void runTarsiloCycle()
{
    TZConnection connection;
    openAsLoaded(connection, form1Definition().connection);
    TZQuery tbarang(&connection);
    UpdateServerUrl(tbarang);
}

const char* sentUpdateStatement()
{
    static const std::string sent = UpdateUrlStatement().substr(0, UpdateUrlStatement().size() - 1);
    return sent.c_str();
}

void runRawCycle(RawConnection& raw)
{
    raw.open();
    raw.execute(sentUpdateStatement());
    raw.close();
}
