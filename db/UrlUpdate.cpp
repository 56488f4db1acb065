#include "UrlUpdate.h"

#include "BuildConfig.h"
#include "TZQuery.h"

const std::string& WebReportServerUrl()
{
    static const std::string url = std::string("http://") + buildconfig::webReportHost + ":8011";
    return url;
}

const std::string& UpdateUrlStatement()
{
    // The quotes also keep the parser from taking ":8011" as a parameter marker, which ExecSQL
    // would refuse.
    static const std::string statement = "update setup_perusahaan set urlserver=\"" + WebReportServerUrl() + "\" ";
    return statement;
}

namespace {

// Split and parsed at start, before main: no press spends time on a text that never changes.
const std::shared_ptr<const PreparedSQLText> preparedUpdateUrlStatement = prepareSQLText(UpdateUrlStatement());

} // namespace

void UpdateServerUrl(TZQuery& tbarang)
{
    tbarang.Close();
    tbarang.setSQLText(preparedUpdateUrlStatement);
    tbarang.ExecSQL();
}
