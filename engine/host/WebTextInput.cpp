// The browser's side of TextInput: a real text box over the edited field. Focusing it is what
// makes a phone show its keyboard; the box is transparent, so the game still draws the text
// and its caret. Keys typed into it never reach the canvas (SDL listens on the canvas only).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

#include "engine/host/SdlTextInput.h"
#include "engine/input/TextInput.h"

namespace eng {

namespace {

constexpr int KEY_RETURN = 1;
constexpr int KEY_ESCAPE = 2;
constexpr int LEFT_BOX = 3;

// Places the box over the field (drawable pixels, origin bottom-left) and focuses it. Its font
// is 16 px: a phone zooms the page into a box with a smaller one. (No comments inside: the
// body becomes one line of JavaScript.)
EM_JS(void, mw_text_begin, (const char* text, float x, float y, float w, float h, int limit), {
    var canvas = Module.canvas || document.getElementById('canvas');
    var box = Module.mwTextBox;
    if (!box) {
        box = document.createElement('input');
        box.id = 'mw-text';
        box.type = 'text';
        box.autocomplete = 'off';
        box.spellcheck = false;
        box.setAttribute('autocapitalize', 'off');
        box.setAttribute('enterkeyhint', 'done');
        box.setAttribute('aria-label', 'Name');
        box.style.cssText = 'position:fixed;z-index:10;margin:0;padding:0;border:0;outline:0;' +
                            'background:transparent;color:transparent;caret-color:transparent;font-size:16px';
        box.addEventListener(
            'input', function() {
                var chars = Array.from(box.value);
                if (Module.mwTextLimit > 0 && chars.length > Module.mwTextLimit)
                    box.value = chars.slice(0, Module.mwTextLimit).join('');
                Module.mwTextValue = box.value;
            });
        box.addEventListener(
            'keydown', function(e) {
                if (e.key == 'Enter')
                    Module.mwTextKeys.push(1);
                else if (e.key == 'Escape')
                    Module.mwTextKeys.push(2);
                else
                    return;
                e.preventDefault();
            });
        box.addEventListener(
            'blur', function() {
                if (Module.mwTextOpen) Module.mwTextKeys.push(3);
            });
        document.body.appendChild(box);
        Module.mwTextBox = box;
    }
    Module.mwTextKeys = [];
    Module.mwTextValue = null;
    Module.mwTextLimit = limit;
    var r = canvas.getBoundingClientRect();
    var sx = r.width / canvas.width, sy = r.height / canvas.height;
    box.style.left = (r.left + x * sx) + 'px';
    box.style.top = (r.top + (canvas.height - y - h) * sy) + 'px';
    box.style.width = (w * sx) + 'px';
    box.style.height = (h * sy) + 'px';
    box.style.display = 'block';
    box.value = UTF8ToString(text);
    Module.mwTextOpen = true;
    box.focus();
    box.setSelectionRange(box.value.length, box.value.length);
});

EM_JS(void, mw_text_end, (), {
    var box = Module.mwTextBox;
    Module.mwTextOpen = false;
    if (!box) return;
    box.blur();
    box.style.display = 'none';
});

// The box's text when it changed since the last call (to be freed), else null.
EM_JS(char*, mw_text_take_value, (), {
    if (Module.mwTextValue == null) return 0;
    var text = Module.mwTextValue;
    Module.mwTextValue = null;
    var size = lengthBytesUTF8(text) + 1, p = _malloc(size);
    stringToUTF8(text, p, size);
    return p;
});

EM_JS(int, mw_text_take_key, (), {
    var keys = Module.mwTextKeys;
    return keys && keys.length ? keys.shift() : 0;
});

void Poll() {
    if (char* text = mw_text_take_value()) {
        TextInput::ReportText(text);
        std::free(text);
    }
    for (int key = mw_text_take_key(); key; key = mw_text_take_key()) {
        if (key == KEY_RETURN) TextInput::ReportKey(KeyCode::Return);
        if (key == KEY_ESCAPE) TextInput::ReportKey(KeyCode::Escape);
        if (key == LEFT_BOX) TextInput::ReportLeft();
    }
}

}  // namespace

void InstallTextInput(SDL_Window*) {
    TextInput::Platform p;
    p.begin = [](const std::string& text, ScreenRect where, int limit) {
        mw_text_begin(text.c_str(), where.x, where.y, where.width, where.height, limit);
    };
    p.end = [] { mw_text_end(); };
    p.poll = Poll;
    TextInput::SetPlatform(std::move(p));
}

}  // namespace eng
#endif
