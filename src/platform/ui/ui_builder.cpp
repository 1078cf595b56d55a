/*
 * Assembles UI nodes for scene code, with the larger helpers built from the smaller: a button is
 * an image plus a label, and both of those start from a rect. The main behaviour is returned, so
 * the caller can go on adjusting it.
 */
#include "platform/ui/ui_builder.h"

#include "platform/render/sprite.h"

namespace platform::ui {

Canvas* createCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    // One event system serves the whole scene, so a second canvas adds no other.
    if (!scene.root()->getBehaviourInChildren<EventSystem>(true)) {
        scene.createNode("EventSystem")->addBehaviour<EventSystem>();
    }
    Node* n = scene.createNode(name);
    n->addBehaviour<RectTransform>();
    Canvas* c = n->addBehaviour<Canvas>();
    c->sortingOrder = sortingOrder;
    c->refresh();
    return c;
}

RectTransform* createRect(Node* parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                          glm::vec2 anchor) {
    Node* n = parent->createChild(name);
    RectTransform* rt = n->addBehaviour<RectTransform>();
    rt->set(anchor, anchor, {0.5f, 0.5f}, position, size);
    return rt;
}

RectTransform* createStretched(Node* parent, const std::string& name, float margin) {
    Node* n = parent->createChild(name);
    RectTransform* rt = n->addBehaviour<RectTransform>();
    // With the anchors at opposite corners the size is relative to the parent: margin 10 gives
    // -20, so a parent 400 wide yields a rect 380 wide with 10 free on either side.
    rt->set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * margin, -2 * margin});
    return rt;
}

Image* createImage(Node* parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                   glm::vec4 color, const std::string& sprite, glm::vec2 anchor) {
    RectTransform* rt = createRect(parent, name, position, size, anchor);
    Image* image = rt->node()->addBehaviour<Image>();
    image->color = color;
    if (!sprite.empty()) image->sprite = SpriteLibrary::instance().get(sprite);
    // A bordered sprite is sliced so that its edges keep their thickness when the rect is
    // stretched. The null test covers an image made without a sprite name.
    if (image->sprite && image->sprite->border != glm::vec4(0)) image->type = ImageType::Sliced;
    return image;
}

TextLabel* createLabel(Node* parent, const std::string& name, const std::string& text,
                       glm::vec2 position, glm::vec2 size, int fontSize, TextAnchor alignment,
                       glm::vec2 anchor) {
    RectTransform* rt = createRect(parent, name, position, size, anchor);
    TextLabel* label = rt->node()->addBehaviour<TextLabel>();
    label->setText(text);
    label->fontSize = fontSize;
    label->alignment = alignment;
    // Labels let the pointer through; otherwise a button's label would be collected after the
    // button's image and lie over it as a target.
    label->raycastTarget = false;
    return label;
}

Button* createButton(Node* parent, const std::string& name, const std::string& text,
                     glm::vec2 position, glm::vec2 size, glm::vec2 anchor) {
    Image* image = createImage(parent, name, position, size, {1, 1, 1, 1}, "ui_button", anchor);
    Button* button = image->node()->addBehaviour<Button>();
    button->targetGraphic = image;
    TextLabel* label = createLabel(image->node(), "Text", text, {0, 0}, size, 18);
    (void)label;
    return button;
}

}  // namespace platform::ui
