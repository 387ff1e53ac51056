/*
 * Sets role records to their sentinel values, bounds the role count, and copies a role list from
 * the address a message carries.
 */
#include "frames/login/RoleList.h"

#include <cstring>

void InitRoleInfo(STRU_ROLE_INFO& role) {
    // Every byte is zeroed first, then the fields whose empty value is not zero are set.
    std::memset(&role, 0, sizeof role);
    role.dwRoleId = 0xFFFFFFFFu;
    role.nDeleteGuard = -1;
    role.chProfession = static_cast<int8_t>(-1);  // 255
}

void InitRoleList(STRU_ROLE_LIST& list) {
    std::memset(&list, 0, sizeof list);
    list.dwResult = 0x80000000u;
    for (STRU_ROLE_INFO& role : list.roles)
        InitRoleInfo(role);
}

uint8_t RoleListCount(const STRU_ROLE_LIST& list) {
    // The server's count may exceed the five records the list holds.
    const uint8_t count = static_cast<uint8_t>(list.nCount & 0xFF);
    return count > ROLE_LIST_MAX ? static_cast<uint8_t>(ROLE_LIST_MAX) : count;
}

bool CopyRoleList(uintptr_t delivered, STRU_ROLE_LIST& out) {
    if (delivered == 0 || delivered == kNoRoleList)
        return false;
    // The count is bounded right after the raw copy, so readers never index past the roles array.
    std::memcpy(&out, reinterpret_cast<const void*>(delivered), sizeof out);
    out.nCount = RoleListCount(out);
    return true;
}

std::wstring RoleName(const STRU_ROLE_INFO& role) {
    std::wstring name;
    for (char16_t unit : role.szName) {
        if (!unit)
            break;
        name.push_back(static_cast<wchar_t>(unit));
    }
    return name;
}
