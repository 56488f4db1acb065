#pragma once

#include <string>

class TZQuery;

const std::string& WebReportServerUrl();
const std::string& UpdateUrlStatement();

// What the "UPDATE URL " button does: writes the web-report URL into every row of setup_perusahaan.
void UpdateServerUrl(TZQuery& tbarang);
