/*
 * Draws collider outlines and node crosses straight onto the SDL renderer, reading the node trees
 * without changing them. Each frame's call finds a camera, then walks the active scene and after
 * it the persistent one, so the latter lies on top. For each collider the outline is built in the
 * node's local space, moved to world space by the node and turned into pixels by the view.
 */
#include "app/debug_view.h"

#include <SDL.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/screen.h"

namespace app {
namespace {

struct View {
    // Null is allowed and selects the default view, centred on the world origin.
    const platform::Camera* camera = nullptr;
    glm::vec2 toScreen(glm::vec3 world) const {
        const float w = static_cast<float>(platform::Screen::width);
        const float h = static_cast<float>(platform::Screen::height);
        glm::vec3 v;
        if (camera) {
            v = camera->WorldToViewportPoint(world);
        } else {
            // The default view shows 10 units above and below the origin, and the width follows
            // the screen's aspect. At 1600 by 900, halfWidth is about 17.8, and a point at y = 10
            // gets viewport y = 1, which is pixel row 0.
            const float halfHeight = 10, halfWidth = 10 * w / h;
            v = {0.5f + world.x / (2 * halfWidth), 0.5f + world.y / (2 * halfHeight), 0};
        }
        return {v.x * w, (1 - v.y) * h};  // SDL's y grows downwards
    }
};

// A closed outline given in the node's local space.
void drawOutline(SDL_Renderer* r, const View& view, const platform::Node& node,
                 const std::vector<glm::vec2>& local) {
    for (std::size_t i = 0; i < local.size(); ++i) {
        // The modulo joins the last point to the first. An empty outline never enters the loop, so
        // it draws nothing.
        const glm::vec2 a = local[i], b = local[(i + 1) % local.size()];
        const glm::vec2 pa = view.toScreen(node.transformPoint({a.x, a.y, 0}));
        const glm::vec2 pb = view.toScreen(node.transformPoint({b.x, b.y, 0}));
        SDL_RenderDrawLineF(r, pa.x, pa.y, pb.x, pb.y);
    }
}

// Points include the collider's offset but not the node's transform, which drawOutline applies. A
// collider of another type gives an empty outline.
std::vector<glm::vec2> outlineOf(const platform::Collider& collider) {
    const glm::vec2 o = collider.offset();
    if (const auto* box = dynamic_cast<const platform::BoxCollider2D*>(&collider)) {
        const glm::vec2 h = box->size() * 0.5f;
        return {o + glm::vec2(-h.x, -h.y), o + glm::vec2(h.x, -h.y), o + glm::vec2(h.x, h.y),
                o + glm::vec2(-h.x, h.y)};
    }
    if (const auto* circle = dynamic_cast<const platform::CircleCollider2D*>(&collider)) {
        std::vector<glm::vec2> points;
        constexpr int kSegments = 20;
        for (int i = 0; i < kSegments; ++i) {
            const float a = 6.2831853f * i / kSegments;
            points.push_back(o + circle->radius() * glm::vec2(std::cos(a), std::sin(a)));
        }
        // The last rim point lies at 342 degrees. From there the line goes to the centre and out
        // to angle 0, so two radii replace the final rim chord.
        points.push_back(o);  // a spoke shows the rotation
        points.push_back(o + glm::vec2(circle->radius(), 0));
        return points;
    }
    if (const auto* polygon = dynamic_cast<const platform::PolygonCollider2D*>(&collider)) {
        std::vector<glm::vec2> points = polygon->points();
        for (glm::vec2& p : points) p += o;
        return points;
    }
    return {};
}

void setColour(SDL_Renderer* r, const platform::Collider& collider) {
    // Tested before the body, so a trigger on a dynamic body still gets the trigger colour.
    // Colliders with no body share the last colour with non-dynamic ones.
    if (collider.isTrigger()) {
        SDL_SetRenderDrawColor(r, 240, 200, 60, 255);
    } else if (const platform::RigidBody2D* body = collider.attachedRigidbody();
               body && body->bodyType() == platform::BodyType::Dynamic) {
        SDL_SetRenderDrawColor(r, 120, 220, 160, 255);
    } else {
        SDL_SetRenderDrawColor(r, 150, 150, 170, 255);
    }
}

void drawTree(SDL_Renderer* r, const View& view, const platform::Node& node) {
    // Returning here skips the whole branch below an inactive node.
    if (!node.activeInHierarchy()) return;
    bool drewShape = false;
    for (const auto& b : node.behaviours()) {
        const auto* collider = dynamic_cast<const platform::Collider*>(b.get());
        // A disabled collider does not count as a shape, so a node with no other collider gets the
        // cross.
        if (!collider || !collider->isActiveAndEnabled()) continue;
        setColour(r, *collider);
        drawOutline(r, view, node, outlineOf(*collider));
        drewShape = true;
    }
    if (!drewShape) {
        // Nodes without a shape show as small crosses.
        SDL_SetRenderDrawColor(r, 90, 110, 160, 255);
        const glm::vec2 p = view.toScreen(node.position());
        // Added after the conversion to pixels, so the cross keeps its size at any zoom.
        const float s = 4;
        SDL_RenderDrawLineF(r, p.x - s, p.y, p.x + s, p.y);
        SDL_RenderDrawLineF(r, p.x, p.y - s, p.x, p.y + s);
    }
    for (const auto& c : node.children()) drawTree(r, view, *c);
}

}  // namespace

void drawDebugView(SDL_Renderer* renderer, platform::Engine& engine) {
    View view;
    // Searched in the active scene only; the persistent scene is drawn through the same camera.
    view.camera = engine.activeScene().root()->getBehaviourInChildren<platform::Camera>();
    drawTree(renderer, view, *engine.activeScene().root());
    drawTree(renderer, view, *engine.persistentScene().root());
}

}  // namespace app
