#pragma once
// Sprites: RGBA pictures the game draws itself from shape descriptions (rectangles, rounded
// rectangles, circles, polygons, lines, outlines, simple gradients), rasterised once. Drawing
// turns each sprite into a texture once and reuses it; a sprite shown larger than drawn is
// drawn again from its shape at a larger scale (sharp_sprites.h).

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ShapeDescription;

struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    /// Rows from the top, 0xAABBGGRR as bytes R, G, B, A in memory (not premultiplied).
    std::vector<std::uint32_t> pixels;
    /// Pivot as a fraction of the size, from the left-down corner.
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    /// Pixels kept unstretched at the left, bottom, right and top edges by sliced images.
    glm::vec4 border{0, 0, 0, 0};
    /// Unique per sprite made; drawing caches textures by it.
    std::uint64_t id = 0;
    /// The description it was rasterised from; null for pictures made by code.
    std::shared_ptr<const ShapeDescription> shape;

    glm::vec2 worldSize() const { return glm::vec2(width, height) / pixelsPerUnit; }
    glm::vec4 pixel(int x, int y) const;
};

/// One part of a shape description. Coordinates are pixels, y growing downwards (rows).
struct ShapePart {
    enum class Kind { Rect, Circle, Polygon, Line };
    Kind kind = Kind::Rect;
    glm::vec2 a{0, 0};              // rect: left-top; circle: centre; line: start
    glm::vec2 b{0, 0};              // rect: size; circle: (radius, radius); line: end
    float radius = 0;               // rect: corner radius; line: half width
    std::vector<glm::vec2> points;  // polygon
    bool filled = true;
    glm::vec4 fill{1, 1, 1, 1};
    /// Gradient: fill at the start, gradientTo at the end; "vertical" (top to bottom),
    /// "horizontal" (left to right) or "radial" (centre to edge).
    std::string gradient;
    glm::vec4 gradientTo{1, 1, 1, 1};
    float outlineWidth = 0;
    glm::vec4 outline{0, 0, 0, 1};
};

struct ShapeDescription {
    std::string name;
    int width = 32;
    int height = 32;
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 32;
    glm::vec4 border{0, 0, 0, 0};
    std::vector<ShapePart> parts;
};

/// "#RRGGBB" or "#RRGGBBAA" as 0..1 channels; false for anything else.
bool parseHexColor(std::string_view text, glm::vec4& out);

/// Draws the parts in order over a transparent picture, with anti-aliased edges.
std::shared_ptr<Sprite> rasterise(const ShapeDescription& shape);

/// Reads shape descriptions from JSON text: {"shapes": [{"name", "size": [w, h], "pivot",
/// "pixelsPerUnit", "parts": [...]}]}. Returns false and sets error (with the shape's name)
/// on malformed input.
bool parseShapes(std::string_view json, std::vector<ShapeDescription>& out, std::string& error);

/// The game's sprites by name: loaded from content/shapes/*.json, or added by code.
class SpriteLibrary {
  public:
    static SpriteLibrary& instance();
    /// Loads every .json file of the folder; errors are logged. Returns the sprites loaded.
    int loadFolder(const std::string& folder);
    void add(std::shared_ptr<Sprite> sprite);
    /// Null (and a logged warning, once per name) for an unknown name.
    std::shared_ptr<const Sprite> get(std::string_view name);
    bool has(std::string_view name) const;

  private:
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
    std::vector<std::string> warned_;
};

/// The folder of the game's content files: "content" next to the executable, else the one in
/// the source tree the build came from.
const std::string& contentDirectory();

}  // namespace platform
