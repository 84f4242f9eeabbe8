#pragma once

// The framework's utility library: tagged logging, time stamps, digests and codecs, seeded random
// choices. Each piece lives in its own header under utility/; this one brings them all in.
#include "base/codec/Base64.h"
#include "base/codec/Ecryption.h"
#include "framework/core/utility/CompositeFormat.h"
#include "framework/core/utility/DateTime.h"
#include "framework/core/utility/DateTimeValue.h"
#include "framework/core/utility/Debug.h"
#include "framework/core/utility/LogRedaction.h"
#include "framework/core/utility/Random.h"
