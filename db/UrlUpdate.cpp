/*
 * Writes the web-report address to the database through the caller's query, replacing whatever
 * text that query held.
 */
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

void UpdateServerUrl(TZQuery& tbarang)
{
    tbarang.Close();
    tbarang.setSQLText(UpdateUrlStatement());
    tbarang.ExecSQL();
}
