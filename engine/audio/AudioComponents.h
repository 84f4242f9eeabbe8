#pragma once

namespace engine
{

/// Registers "AudioSource" with the ComponentRegistry so templates can name it. Call once at start-up.
void RegisterAudioComponents();

} // namespace engine
