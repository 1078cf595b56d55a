#include "energy/line_tint.h"

#include "platform/node.h"

void LineTint::awake() {
    lineRenderer = node()->getBehaviour<platform::LineRenderer>();
}

void LineTint::update() {
    platform::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    // One key at time 0 paints the whole line; its alpha is the colour's own. Resizing to the
    // one key it already holds allocates nothing after the first frame.
    auto& keys = line->colorGradient.keys;
    keys.resize(1);
    keys[0] = {0, currentColor};
}
