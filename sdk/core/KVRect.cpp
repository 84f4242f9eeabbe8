#include "sdk/core/KVRect.h"

#include "engine/core/Device.h"

namespace KorvelSDK
{

KVRect KVRect::AcrossScreen(float height) { return KVRect{0.0f, 0.0f, static_cast<float>(engine::Device::ScreenWidth()), height}; }

} // namespace KorvelSDK
