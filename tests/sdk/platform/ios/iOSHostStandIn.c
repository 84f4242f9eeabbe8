/*
 * Plays the iOS host for tests: it records the calls made by the SDK and replies as scripted. A
 * test resets it, scripts a status, a text or an answer under a function's name, and lets the SDK
 * call. Each kv_ios function formats its call as one line and passes it to Act, directly or
 * through Text, which records the line and looks up the script. The scripts and the record are
 * static and unguarded, so they belong to one thread at a time.
 */
#include "iOSHostStandIn.h"

#include <stdio.h>
#include <string.h>

#include "sdk/platform/ios/iOSHost.h"

/* Limits of the fixed storage. Sizes include the terminating zero, so a name holds at most 63
   characters and longer text is cut. */
enum
{
    MAX_SCRIPTS = 32,
    NAME_SIZE = 64,
    TEXT_SIZE = 4096,
    LOG_SIZE = 16384
};

/* What one host function should do. The two flags tell an empty text that was set from one that
   was never set, so a test can script an empty reply. */
struct Script
{
    char function[NAME_SIZE];
    int status;
    char text[TEXT_SIZE];
    char method[NAME_SIZE];
    char answer[TEXT_SIZE];
    int hasText;
    int hasAnswer;
};

static struct Script scripts[MAX_SCRIPTS];
static int scriptCount;
static char calls[LOG_SIZE];
static char taken[LOG_SIZE];

/* Searches by name. With create set, an unknown name takes the next free slot; the result is NULL
   when the name is unknown and create is 0, or when all slots are taken. */
static struct Script* Find(const char* function, int create)
{
    for (int i = 0; i < scriptCount; ++i)
        if (strcmp(scripts[i].function, function) == 0)
            return &scripts[i];
    if (!create || scriptCount == MAX_SCRIPTS)
        return NULL;
    struct Script* script = &scripts[scriptCount++];
    /* A reset only sets the count back to zero, so the slot may still hold the script of an
       earlier test. */
    memset(script, 0, sizeof *script);
    snprintf(script->function, sizeof script->function, "%s", function);
    return script;
}

static void Record(const char* call)
{
    /* Calls are separated by a newline, with none before the first. The space left always includes
       the terminating zero, so a full record cuts further text instead of overflowing. */
    size_t used = strlen(calls);
    snprintf(calls + used, sizeof calls - used, "%s%s", used ? "\n" : "", call);
}

/* Records the call; a scripted failure ends it, otherwise the scripted answer is sent. */
static int Act(const char* function, const char* call)
{
    /* Recorded before the script is looked at, so a call that is scripted to fail still shows up. */
    Record(call);
    struct Script* script = Find(function, 0);
    if (!script)
        return KV_IOS_OK;
    if (script->status != KV_IOS_OK)
        return script->status;
    /* The message is sent on the caller's thread, before the host function returns. */
    if (script->hasAnswer)
        kv_ios_send_message("iOSReceiverObj", script->method, script->answer);
    return KV_IOS_OK;
}

/* Hands over the scripted text through the sink during the call. Without a text the status is
   still returned but the sink is not called; an empty scripted text does call it, with length 0. */
static int Text(const char* function, KVIOSTextSink sink, void* context)
{
    /* NAME_SIZE already counts the terminating zero, so the two extra places are for the brackets. */
    char call[NAME_SIZE + 2];
    snprintf(call, sizeof call, "%s()", function);
    const int status = Act(function, call);
    struct Script* script = Find(function, 0);
    if (status == KV_IOS_OK && script && script->hasText)
        sink(context, script->text, strlen(script->text));
    return status;
}

void standin_reset(void)
{
    scriptCount = 0;
    calls[0] = '\0';
}

/* Copies the record aside so that it can be cleared at once. The returned pointer refers to static
   storage and its text is replaced by the next call. */
const char* standin_take_calls(void)
{
    snprintf(taken, sizeof taken, "%s", calls);
    calls[0] = '\0';
    return taken;
}

void standin_set_status(const char* function, int status) { Find(function, 1)->status = status; }

/* Adds to the script already kept under this name, so a status or answer set earlier stays in
   force. */
void standin_set_text(const char* function, const char* text)
{
    struct Script* script = Find(function, 1);
    snprintf(script->text, sizeof script->text, "%s", text);
    script->hasText = 1;
}

/* The method is the receiver's method that gets the text each time the function is called, until
   the next reset. */
void standin_set_answer(const char* function, const char* method, const char* text)
{
    struct Script* script = Find(function, 1);
    snprintf(script->method, sizeof script->method, "%s", method);
    snprintf(script->answer, sizeof script->answer, "%s", text);
    script->hasAnswer = 1;
}

int kv_ios_show_banner(void) { return Act("kv_ios_show_banner", "kv_ios_show_banner()"); }
int kv_ios_hide_banner(void) { return Act("kv_ios_hide_banner", "kv_ios_hide_banner()"); }

int kv_ios_show_inters(const char* scene)
{
    /* Longer scene names are cut to fit this buffer, which affects the recorded line but not the
       lookup, since that uses the bare function name. */
    char call[256];
    snprintf(call, sizeof call, "kv_ios_show_inters(%s)", scene);
    return Act("kv_ios_show_inters", call);
}

int kv_ios_show_inters_by_pause(int level, const char* scene)
{
    char call[256];
    snprintf(call, sizeof call, "kv_ios_show_inters_by_pause(%d,%s)", level, scene);
    return Act("kv_ios_show_inters_by_pause", call);
}

int kv_ios_show_inters_by_finish(int level, const char* scene)
{
    char call[256];
    snprintf(call, sizeof call, "kv_ios_show_inters_by_finish(%d,%s)", level, scene);
    return Act("kv_ios_show_inters_by_finish", call);
}

int kv_ios_show_reward(const char* scene)
{
    char call[256];
    snprintf(call, sizeof call, "kv_ios_show_reward(%s)", scene);
    return Act("kv_ios_show_reward", call);
}

int kv_ios_is_load_reward(int* loaded)
{
    /* Loaded means that the call succeeded and its scripted text is exactly "1". With no script
       the status is still OK and the result is 0. */
    const int status = Act("kv_ios_is_load_reward", "kv_ios_is_load_reward()");
    struct Script* script = Find("kv_ios_is_load_reward", 0);
    *loaded = status == KV_IOS_OK && script && script->hasText && strcmp(script->text, "1") == 0;
    return status;
}

int kv_ios_get_online_data(KVIOSTextSink sink, void* context) { return Text("kv_ios_get_online_data", sink, context); }
int kv_ios_get_uuid(KVIOSTextSink sink, void* context) { return Text("kv_ios_get_uuid", sink, context); }
int kv_ios_get_header(KVIOSTextSink sink, void* context) { return Text("kv_ios_get_header", sink, context); }

int kv_ios_show_rate(void) { return Act("kv_ios_show_rate", "kv_ios_show_rate()"); }
int kv_ios_vibrate_short(void) { return Act("kv_ios_vibrate_short", "kv_ios_vibrate_short()"); }
int kv_ios_vibrate_long(void) { return Act("kv_ios_vibrate_long", "kv_ios_vibrate_long()"); }

/* Records the size and kind of the data, not its bytes. The size is tested before the comparison,
   so data of four bytes or fewer is called "not png" without being read. */
int kv_ios_save_image_to_album(const unsigned char* png, size_t size)
{
    char call[128];
    /* The PNG signature's second to fourth bytes say it is one. */
    snprintf(call, sizeof call, "kv_ios_save_image_to_album(%zu bytes,%s)", size,
             size > 4 && memcmp(png + 1, "PNG", 3) == 0 ? "png" : "not png");
    return Act("kv_ios_save_image_to_album", call);
}

int kv_ios_jni_level(const char* parameters)
{
    /* Parameter lists can be longer than scene names, hence the larger buffer. */
    char call[1024];
    snprintf(call, sizeof call, "kv_ios_jni_level(%s)", parameters);
    return Act("kv_ios_jni_level", call);
}

int kv_ios_ad_track_buy_pust(const char* values)
{
    char call[1024];
    snprintf(call, sizeof call, "kv_ios_ad_track_buy_pust(%s)", values);
    return Act("kv_ios_ad_track_buy_pust", call);
}
