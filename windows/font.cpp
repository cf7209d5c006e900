#include "windows/font.h"

#include "windows/resource_ids.h"

namespace quellmark::windows {

bool loadBundledFont()
{
    static const bool loaded = [] {
        HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(QUELLMARK_FONT_RESOURCE), RT_RCDATA);
        HGLOBAL data = resource ? LoadResource(nullptr, resource) : nullptr;
        void *bytes = data ? LockResource(data) : nullptr;
        if (!bytes)
            return false;
        DWORD fonts = 0;
        // Private to this process: nothing is installed on the player's system.
        return AddFontMemResourceEx(bytes, SizeofResource(nullptr, resource), nullptr, &fonts)
               != nullptr && fonts > 0;
    }();
    return loaded;
}

HFONT createWindowFont(int cellHeight)
{
    // A positive height asks for the character cell, which is the line
    // height the layout is measured against.
    return CreateFontW(cellHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       FIXED_PITCH | FF_MODERN, kFontFace);
}

namespace {

// A screen device context with `font` selected, for measuring.
class Measure {
public:
    explicit Measure(HFONT font) : dc_(GetDC(nullptr)), old_(SelectObject(dc_, font)) {}
    ~Measure()
    {
        SelectObject(dc_, old_);
        ReleaseDC(nullptr, dc_);
    }
    Measure(const Measure &) = delete;
    Measure &operator=(const Measure &) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

} // namespace

int lineHeightOf(HFONT font)
{
    Measure measure(font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(measure.dc(), &metrics);
    return metrics.tmHeight;
}

int textWidth(HFONT font, std::wstring_view text)
{
    Measure measure(font);
    SIZE size{};
    GetTextExtentPoint32W(measure.dc(), text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

} // namespace quellmark::windows
