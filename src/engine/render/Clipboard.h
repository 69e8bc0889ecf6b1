#pragma once

#include <string>

namespace engine {

/// Copied text. A window provides one that is the desktop's; without a window the text stays in this run.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual std::string GetText() const { return _text; }
    virtual void SetText(const std::string& text) { _text = text; }

private:
    std::string _text;
};

}  // namespace engine
