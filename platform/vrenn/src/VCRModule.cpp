#include "vrenn/VCRModule.h"

CVCRModule::CVCRModule(IVCREncoder* encoder, IVCRDecoder* decoder, IVCREventFactory* factory)
    : m_encoder(encoder), m_decoder(decoder), m_factory(factory) {}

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
