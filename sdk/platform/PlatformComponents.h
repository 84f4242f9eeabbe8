#pragma once

namespace KorvelSDK
{

/// Registers the platform components by the names the start-up chain asks for ("KVEditor",
/// "KVAndroid", ...) and the quiet test stand-in "KVDesktopSimulation". Call once at start-up,
/// before the first scene is built.
void RegisterPlatformComponents();

/// Destroys the channel utilities' instances (TTUtil, KSUtil, WeChatUtil, WeChatSaveToAlbum); the
/// session owner calls it after KV::Shutdown.
void ShutdownPlatformServices();

} // namespace KorvelSDK
