#pragma once
// What the earlier rankings window offers the main bar: its list asked for before it opens.

namespace KZ {

class IEarlyRankingList {
public:
    virtual ~IEarlyRankingList() = default;
    virtual void RequestList() = 0;
};

}  // namespace KZ
