/*
 * Counts frames closed after a BeginFrame and keeps the last begin time; recording is never on.
 */
#include "vrenn/VCRModule.h"

CVCRModule::CVCRModule(IVCREncoder*, IVCRDecoder*, IVCREventFactory*) {}

CVCRModule::~CVCRModule() = default;

void CVCRModule::BeginFrame(uint32_t time) {
  m_lastTime = time;
  m_inFrame = true;
}

void CVCRModule::EndFrame() {
  if (m_inFrame) ++m_frames;
  m_inFrame = false;
}

bool CVCRModule::IsRecordMode() const { return false; }
