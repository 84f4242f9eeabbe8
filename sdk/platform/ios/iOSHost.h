#pragma once

/* The native iOS layer as the SDK calls it: one C function per native operation, implemented by the
 * host application (in Objective-C or Swift with C linkage), and one entry the SDK implements through
 * which the host answers. Texts are UTF-8. Every operation returns KV_IOS_OK when the host did (or
 * started) it and KV_IOS_UNAVAILABLE when it cannot (no such service, no permission, nothing loaded);
 * the SDK turns the latter into the operation's failure at once instead of waiting for an answer.
 *
 * Answers come as messages to the object "iOSReceiverObj": kv_ios_send_message("iOSReceiverObj",
 * method, text) with the methods "CallRewardComplete" ("1" = watched to the end), "SaveImageToAlbumResult"
 * ("1" = saved, otherwise the reason) and "SDKInitComplete" (the online data is ready to be read). */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum
{
    KV_IOS_OK = 0,
    KV_IOS_UNAVAILABLE = 1
};

/* Receives a text result: the host calls it at most once, before its function returns. */
typedef void (*KVIOSTextSink)(void* context, const char* utf8, size_t size);

/* --- Advertising. */
int kv_ios_show_banner(void);
int kv_ios_hide_banner(void);
int kv_ios_show_inters(const char* scene);
int kv_ios_show_inters_by_pause(int level, const char* scene);
int kv_ios_show_inters_by_finish(int level, const char* scene);
/* Starts a rewarded video; its end is answered with "CallRewardComplete". */
int kv_ios_show_reward(const char* scene);
/* Writes 1 to *loaded when a rewarded video is ready, else 0. */
int kv_ios_is_load_reward(int* loaded);

/* --- Identity and online data (texts through the sink). */
int kv_ios_get_online_data(KVIOSTextSink sink, void* context);
int kv_ios_get_uuid(KVIOSTextSink sink, void* context);
int kv_ios_get_header(KVIOSTextSink sink, void* context);

/* --- Device. */
int kv_ios_show_rate(void);
int kv_ios_vibrate_short(void);
int kv_ios_vibrate_long(void);
/* Saves a PNG picture to the photo album; answered with "SaveImageToAlbumResult". */
int kv_ios_save_image_to_album(const unsigned char* png, size_t size);

/* --- Tracking. */
int kv_ios_jni_level(const char* parameters);
int kv_ios_ad_track_buy_pust(const char* values);

/* Implemented by the SDK: the host's answers, from any thread. The texts are copied before it returns;
 * the receiver handles them on the game's main thread during the next frame. */
void kv_ios_send_message(const char* object_name, const char* method_name, const char* message);

#ifdef __cplusplus
}
#endif
