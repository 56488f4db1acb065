#include "CaptionOfItsOwn.h"

#include "DriverHelpers.h"

CaptionOfItsOwn::CaptionOfItsOwn()
{
    const std::string path = programPath();
    m_key = "Software\\Wine\\AppDefaults\\" + path.substr(path.find_last_of("/\\") + 1);
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, (m_key + "\\X11 Driver").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(key, "Decorated", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
        RegCloseKey(key);
    }
}

CaptionOfItsOwn::~CaptionOfItsOwn()
{
    RegDeleteTreeA(HKEY_CURRENT_USER, m_key.c_str());
}
