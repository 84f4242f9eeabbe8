#pragma once

/* A C stand-in of the iOS host for the tests: records every call as "name(args)", answers each
 * function with a scripted status (KV_IOS_OK by default), a scripted text for the text functions, and,
 * when scripted, one message sent through kv_ios_send_message before the function returns. */

#ifdef __cplusplus
extern "C" {
#endif

void standin_reset(void);
/* The calls since the last take, one per line; the text stays valid until the next call. */
const char* standin_take_calls(void);
void standin_set_status(const char* function, int status);
void standin_set_text(const char* function, const char* text);
/* When `function` is called (and succeeds) the host sends `text` to "iOSReceiverObj"."method". */
void standin_set_answer(const char* function, const char* method, const char* text);

#ifdef __cplusplus
}
#endif
