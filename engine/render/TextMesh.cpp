/*
 * Setters for text and colour that raise SpriteRenderer's counter when the value differs, so one
 * number tracks both kinds.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/SpriteRenderer.h"

namespace eng {

void TextMesh::SetText(const std::string& t) {
    if (text_ == t) return;
    text_ = t;
    ++SpriteRenderer::changeCounter;
}

void TextMesh::SetColor(Color c) {
    if (color_ == c) return;
    color_ = c;
    ++SpriteRenderer::changeCounter;
}

}  // namespace eng
