// Draws the data server's pictures into server/assets: the three user-agreement pages (JPEG, text set
// with the default Chinese-capable face) and a default avatar (PNG).
//
// The agreement screen shows each page at its own pixel size, so the pages are drawn at the width of
// that screen's scroll view (880) and as tall as their text; the body text is set large enough to read
// at the smallest phone the portrait screen is shown on (the screen draws it at about two thirds).
//
//     build/debug/server/agreement-pages server/assets
//
// The output depends only on this file and the font, so rerunning it rewrites identical pictures.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace
{
constexpr int WIDTH = 880;
constexpr int MARGIN = 40;
constexpr int TITLE_SIZE = 52;
constexpr int BODY_SIZE = 40;
// The font is read from this fixed path, so it must be installed there; otherwise main stops with
// status 1 before drawing.
constexpr const char* FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

/// One agreement page: a title and its paragraphs.
struct Page
{
    // Points at string literals, which live as long as the program, so nothing is owned or freed
    // here.
    const char* title;
    std::vector<const char*> paragraphs;
};

// The position in this list sets the file name: the first entry becomes agreement_1.jpg. The
// "(1/3)" in a title is plain text, so adding a page means editing every title by hand.
const std::vector<Page> PAGES = {
    {"用户协议 User Agreement (1/3)",
     {"Welcome to Sinkhaven. This agreement is between you and the publisher of the game. By tapping "
      "Agree (同意) you accept it; if you do not, tap Disagree (不同意) and the game closes.",
      "1. The game. Sinkhaven is a single-player arcade game. You steer a hole, swallow props, earn money "
      "and buy upgrades. Progress is kept on your device and, when you allow it, in a cloud archive so "
      "that you can continue on another device.",
      "2. Your account. The game identifies you by an identifier made on your device and by the open id "
      "of the platform you play on. Keep your device safe: whoever holds it can play your progress.",
      "3. Fair play. Do not change the game, its saved files or its network traffic to gain money, gems "
      "or rewards you did not earn. We may reset progress that was obtained that way."}},
    {"用户协议 User Agreement (2/3)",
     {"4. Purchases. Prices are shown before you pay. A purchase is delivered once the platform confirms "
      "the payment; if a delivery fails, the game retries it at the next start. Virtual items have no "
      "cash value and cannot be exchanged for money.",
      "5. Advertising. The game shows advertisements. Rewarded videos are optional and give the reward "
      "shown on their button only when watched to the end. Buying Remove ads turns off banners and "
      "interstitials on this account.",
      "6. Minors. Players under 18 must complete the real-name check and are subject to play-time and "
      "spending limits required by law. Parents and guardians are asked to supervise young players.",
      "7. Redeem codes. A gift code can be used once per player before it expires."}},
    {"用户协议 User Agreement (3/3)",
     {"8. Privacy. What we keep about you, and why, is described in the Privacy Policy, which is part of "
      "this agreement. The name and identity number of the real-name check are never stored.",
      "9. Changes and service. We may change the game and this agreement. When the agreement changes, the "
      "game asks for your consent again. Online services such as cloud archives and leaderboards may be "
      "unavailable at times; the game still plays without them.",
      "10. Contact. Questions, complaints and requests to remove your data can be sent to the publisher "
      "through the customer service page of the game. We answer within 15 days.",
      "Thank you for playing Sinkhaven."}},
};

/// A grey picture drawn into by blending glyph coverage; it grows downwards as text is set.
struct Picture
{
    // Rows allocated so far. The buffer holds WIDTH * height * 3 bytes, top row first.
    int height = 0;
    std::vector<std::uint8_t> rgb;

    // Makes the picture at least this many rows high and never shrinks it. Pixels are stored row
    // by row, so new rows go to the end, filled with the paper shade 250, and drawn ones keep
    // their place.
    void Grow(int rows)
    {
        if (rows <= height)
            return;
        rgb.resize(static_cast<std::size_t>(WIDTH * rows * 3), 250);
        height = rows;
    }

    // Mixes ink into one pixel in proportion to coverage: 0 leaves it alone and 255 replaces it.
    // Ink 50 at coverage 128 over paper 250 gives (250 * 127 + 50 * 128) / 255 = 149. Points
    // beyond the left, right or top edge are dropped, while points below the picture extend it.
    void Blend(int x, int y, std::uint8_t coverage, std::uint8_t ink)
    {
        if (x < 0 || y < 0 || x >= WIDTH)
            return;
        // Must come before the pixel's address is taken, because resizing can move the buffer.
        Grow(y + 1);
        std::uint8_t* pixel = &rgb[static_cast<std::size_t>((y * WIDTH + x) * 3)];
        for (int c = 0; c < 3; ++c)
            pixel[c] = static_cast<std::uint8_t>((pixel[c] * (255 - coverage) + ink * coverage) / 255);
    }
};

// Turns UTF-8 into code points, reading each sequence's length from its first byte. It expects
// well-formed text and does not validate it.
std::vector<char32_t> Decode(const std::string& text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask strips the length bits from the first byte. For 用 (E7 94 A8) the length is 3
        // and the mask 0x0F, which leaves 7; appending six bits from each following byte gives
        // 0x7528.
        char32_t point = length == 1 ? c : c & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(point);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

/// Sets text at a pixel size, wrapping at word gaps (or anywhere in Chinese); returns the next baseline.
int Write(FT_Face face, Picture& picture, const std::string& text, int size, int baseline, std::uint8_t ink)
{
    // A width of 0 means "same as the height". The size stays set on the shared face, so each call
    // sets it anew.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    const std::vector<char32_t> points = Decode(text);
    // One and a half times the text size: 60 pixels for body text and 78 for titles.
    const int lineHeight = size * 3 / 2;
    std::size_t start = 0;
    while (start < points.size())
    {
        int pen = 0;
        std::size_t end = start;
        // A value equal to start means that no usable space has been found on this line yet.
        std::size_t lastGap = start;
        for (; end < points.size(); ++end)
        {
            FT_Load_Char(face, points[end], FT_LOAD_DEFAULT);
            // FreeType gives advances in 1/64 pixel, so the shift yields whole pixels. The drawing
            // loop rounds the same way; if the two differed, lines would no longer fit the width
            // measured here.
            pen += static_cast<int>(face->glyph->advance.x >> 6);
            if (points[end] == U' ')
                lastGap = end;
            // The text column is 880 - 2 * 40 = 800 pixels wide. A single glyph has to fit into
            // it, or the line would take no character and the outer loop would not advance.
            if (pen > WIDTH - 2 * MARGIN)
                break;
        }
        // An overflowing line ends just after its last space, so the space does not open the next
        // line. Without a space, as in a run of Chinese, it breaks before the character that
        // overflowed. A line that reaches the end of the text is left as it is.
        if (end < points.size() && lastGap > start)
            end = lastGap + 1;
        int x = MARGIN;
        for (std::size_t i = start; i < end; ++i)
        {
            // Each load overwrites the face's single glyph slot, so the bitmap, its offsets and
            // the advance are all used before the next character is loaded.
            FT_Load_Char(face, points[i], FT_LOAD_RENDER);
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            // bitmap_top counts upwards from the baseline while picture rows count downwards,
            // hence the subtraction. Bitmap rows lie pitch bytes apart, which need not equal the
            // width.
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned col = 0; col < bitmap.width; ++col)
                    picture.Blend(x + face->glyph->bitmap_left + static_cast<int>(col),
                                  baseline - face->glyph->bitmap_top + static_cast<int>(row),
                                  bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col], ink);
            x += static_cast<int>(face->glyph->advance.x >> 6);
        }
        baseline += lineHeight;
        start = end;
    }
    return baseline;
}

// Draws a light head and shoulders on a blue disc and returns whether the PNG was written. Pixels
// outside the disc keep their initial zeros and so stay transparent.
bool WriteAvatar(const std::string& path)
{
    constexpr int SIZE = 128;
    std::vector<std::uint8_t> rgba(SIZE * SIZE * 4, 0);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
        {
            // Maps pixel centres to the range -1 to 1, so the disc has radius 1: x = 0 gives (0.5
            // - 64) / 64, about -0.99, and x = 127 gives about 0.99.
            const float dx = (static_cast<float>(x) + 0.5f - SIZE / 2.0f) / (SIZE / 2.0f);
            const float dy = (static_cast<float>(y) + 0.5f - SIZE / 2.0f) / (SIZE / 2.0f);
            const float r2 = dx * dx + dy * dy;
            std::uint8_t* pixel = &rgba[static_cast<std::size_t>((y * SIZE + x) * 4)];
            if (r2 > 1.0f)
                continue;
            // The head is a circle of radius 0.3 centred 0.25 above the middle. The body is one of
            // radius about 0.55 centred 0.75 below it, so its top edge lies near 0.2 and the disc
            // cuts off its lower part.
            const bool head = (dx * dx + (dy + 0.25f) * (dy + 0.25f)) < 0.09f;
            const bool body = dy > 0.2f && (dx * dx + (dy - 0.75f) * (dy - 0.75f)) < 0.3f;
            const std::uint8_t shade = head || body ? 245 : 0;
            pixel[0] = head || body ? shade : 70;
            pixel[1] = head || body ? shade : 130;
            pixel[2] = head || body ? shade : 200;
            pixel[3] = 255;
        }
    return stbi_write_png(path.c_str(), SIZE, SIZE, 4, rgba.data(), SIZE * 4) != 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: agreement-pages ASSETS_FOLDER\n");
        return 2;
    }
    const std::string assets = argv[1];
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face is opened only if the library started, since the second call needs its handle.
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, FONT, 0, &face) != 0)
    {
        std::fprintf(stderr, "agreement-pages: cannot read the font %s\n", FONT);
        return 1;
    }
    // This folder must already exist, because the picture writer opens files but creates no
    // folders.
    const std::string folder = assets + "/comm/company/korvel/app/src/main/assets/";
    bool ok = true;
    for (std::size_t i = 0; i < PAGES.size(); ++i)
    {
        Picture picture;
        // Glyphs rise above their baseline, so the first one sits a full title size below the
        // margin, at 40 + 52 = 92. A one-line title returns 92 + 78 = 170, and half a body size of
        // spacing puts the first paragraph at 190.
        int baseline = Write(face, picture, PAGES[i].title, TITLE_SIZE, MARGIN + TITLE_SIZE, 30) + BODY_SIZE / 2;
        for (const char* paragraph : PAGES[i].paragraphs)
            baseline = Write(face, picture, paragraph, BODY_SIZE, baseline, 50) + BODY_SIZE / 2;
        // The baseline has already moved a line step of 60 and a gap of 20 past the last text
        // line, so the page ends 80 pixels below that line's baseline.
        picture.Grow(baseline - BODY_SIZE + MARGIN);
        const std::string path = folder + "agreement_" + std::to_string(i + 1) + ".jpg";
        // The write stands before "&& ok", so a failed page does not keep later ones from being
        // written; the avatar below follows the same pattern.
        ok = stbi_write_jpg(path.c_str(), WIDTH, picture.height, 3, picture.rgb.data(), 90) != 0 && ok;
    }
    ok = WriteAvatar(assets + "/images/avatar.png") && ok;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok)
        std::fprintf(stderr, "agreement-pages: a picture could not be written below %s\n", assets.c_str());
    return ok ? 0 : 1;
}
