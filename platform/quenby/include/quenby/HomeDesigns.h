#pragma once
// Estate designs: the records a design drawing names (by its id and owner) and what using one
// costs. The estate hands out the manager (IHome::GetDesignMgr); a record not yet known is asked
// for with IRequestSender::RequestDesign or RequestOtherDesign.

#include <cstdint>
#include <string>

struct STRU_HOME_DESIGN {
  std::wstring name;
  std::wstring designer;
};

class IHomeDesignMgr {
 public:
  // Null until the design's record has arrived.
  virtual const STRU_HOME_DESIGN* FindDesign(uint32_t id, uint32_t owner) = 0;
  // False when using the design costs nothing.
  virtual bool GetDesignCost(uint32_t id, uint32_t owner, uint32_t* silver, uint32_t* gold, uint16_t* space) = 0;

 protected:
  virtual ~IHomeDesignMgr() = default;
};
