#pragma once
// The account's role list as the login windows keep it. The record itself (STRU_ROLE_LIST,
// STRU_ROLE_INFO) is the game logic's byte layout; this header adds what every reader needs: the
// initial copy, the bounded count and a bounded copy from a role-list message.
#include <cstdint>
#include <string>

#include "quenby/Login.h"

// The role-list message's second value when no record comes with it.
constexpr uintptr_t kNoRoleList = static_cast<uintptr_t>(-1);

// The login window's copy before any list has arrived.
void InitRoleList(STRU_ROLE_LIST& list);
void InitRoleInfo(STRU_ROLE_INFO& role);

// The number of valid records: the count's low byte, never more than the five records hold.
uint8_t RoleListCount(const STRU_ROLE_LIST& list);

// Copies a delivered list (the message's second value) into out; false for none (null or -1).
// The copy's count is bounded as above.
bool CopyRoleList(uintptr_t delivered, STRU_ROLE_LIST& out);

// A role's name, read no further than its field.
std::wstring RoleName(const STRU_ROLE_INFO& role);

// The windows the login stage hands over to (the role choice and the role creation windows)
// implement these; the login window reaches them by name and casts.
class IRoleListReceiver {
public:
    // count: at most ROLE_LIST_MAX records at roles.
    virtual void SetRoleList(uint8_t count, const STRU_ROLE_INFO* roles) = 0;

protected:
    virtual ~IRoleListReceiver() = default;
};

class INoRoleReceiver {
public:
    // Set when a successful login brought no role, so that creation follows the scene scroll.
    virtual void SetNoRoleFlag(bool noRole) = 0;

protected:
    virtual ~INoRoleReceiver() = default;
};
