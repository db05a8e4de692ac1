// RTLSupport: the right-to-left fixes of texts. Until Arabic shaping and reordering are built, a
// text is shown as given. Any thread.
#pragma once

#include <string>
#include <string_view>

class RTLSupport {
public:
    // The text to display for `input`; for now `input` itself.
    static std::string Fix(std::string_view input, bool farsi, bool fixTextTags, bool preserveNumbers, bool fixLigature);
};
