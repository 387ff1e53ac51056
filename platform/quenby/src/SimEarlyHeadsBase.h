#pragma once
// The earlier edition's head-bar operations over quenby::EarlyHeads(); CSimGameCore derives from this.

#include "quenby/EarlyHeads.h"

namespace quenby {

class CSimEarlyHeadsExt : public IEarlyHeadBars {
 public:
  const STRU_HEAD_LIFE_BARS* GetHeadLifeBars() const override;

 private:
  mutable STRU_HEAD_LIFE_BARS m_bars;
};

}  // namespace quenby
