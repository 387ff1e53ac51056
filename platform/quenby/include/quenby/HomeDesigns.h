#pragma once
// Estate designs: the records a design drawing names (by its id and owner), what using one costs,
// the two requests that fetch a record not yet known, and the scene's pick mode set before asking.
// The estate, the request sender and the game core the game logic hands out implement these; reach
// them with DesignsOf, DesignRequestsOf and PickModeOf.

#include <cstdint>
#include <string>

class IHome;
class IRequestSender;
class IGameCore;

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

// The estate's side: its design manager (null: none).
class IHomeDesigns {
 public:
  virtual IHomeDesignMgr* GetDesignMgr() = 0;

 protected:
  virtual ~IHomeDesigns() = default;
};

// The request sender's side: the hero's own id ranges and the others'.
class IDesignRequests {
 public:
  virtual void RequestDesign(uint32_t id, uint32_t owner, uint8_t flag) = 0;
  virtual void RequestOtherDesign(uint32_t id, uint32_t owner, uint8_t flag) = 0;

 protected:
  virtual ~IDesignRequests() = default;
};

// The game core's side: the scene's pick mode (all zeros: plain picking).
class IPickMode {
 public:
  virtual void SetPickMode(int32_t mode, int32_t a, int32_t b, int32_t c) = 0;

 protected:
  virtual ~IPickMode() = default;
};

template <class T>
inline IHomeDesigns* DesignsOf(T* home) { return dynamic_cast<IHomeDesigns*>(home); }
template <class T>
inline IDesignRequests* DesignRequestsOf(T* sender) { return dynamic_cast<IDesignRequests*>(sender); }
template <class T>
inline IPickMode* PickModeOf(T* core) { return dynamic_cast<IPickMode*>(core); }
