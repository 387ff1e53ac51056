#pragma once
// A game event that a hint or a dungeon trigger watches.
#include <cstdint>

#include "public/Trevalle/Serialize.h"

struct STRU_CARE_EVENT_INFO : public ISerializeObject {
    int Serialize(ISerialize* pSerialize, int nVersion) override;
    bool operator==(const STRU_CARE_EVENT_INFO& o) const
    {
        return cKind == o.cKind && nValue1 == o.nValue1 && nValue2 == o.nValue2;
    }

    int8_t cKind = -1;
    int32_t nValue1 = 0;
    int32_t nValue2 = 0;
};
