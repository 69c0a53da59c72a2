// Shader programs, samplers and the GPU caches of meshes and images.
#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <mutex>
#include <set>

#include "app/desktop/gl_internal.h"
#include "platform/services/log.h"

namespace engine::desktop::gl {

// Builds shader programs and samplers, and keeps GPU copies of meshes and images keyed by the
// address of the CPU object. Get on either cache looks the address up, uploads on a miss and
// stores a weak_ptr beside the GL objects, so the cache does not keep its source alive;
// ReleaseUnreferenced later deletes entries whose source has gone. Bad data goes through LogOnce
// and yields an invalid mesh or the white texture, and that outcome is cached too. CreateBuiltins
// has to run before TextureCache::Get for the white texture to exist. GL work here needs a current
// context, including the destructors once objects were made.
void LogOnce(const std::string& message) {
  static std::mutex mutex;
  static std::set<std::string> seen;
  std::lock_guard lock(mutex);
  // The size test comes first, so once 1001 distinct texts are held nothing more is stored or
  // printed. That bounds the memory when messages keep varying. insert().second is false for a
  // repeated text.
  if (seen.size() > 1000 || !seen.insert(message).second) return;
  Log::Error("renderer: " + message);
}

// ---- Program ---------------------------------------------------------------------------------

namespace {

// Returns a shader the caller must delete, or 0 with the compiler's log in error. The failed
// shader is deleted here, so callers clean up only what they received.
GLuint Compile(GLenum stage, const char* source, const char* name, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // GL cuts the log to fit the buffer, terminator included, so at most 2047 characters reach the
    // message.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    error = std::string("shader ") + name +
            (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program::~Program() {
  if (id_ != 0) glDeleteProgram(id_);
}

bool Program::Build(const char* name, const std::string& defines, const char* vertexSource,
                    const char* fragmentSource, std::string& error) {
  // GLSL wants #version before anything else, so the defines go in right after its line: "#version
  // X\nA" with "#define LIT\n" becomes "#version X\n#define LIT\nA". The defines must end with a
  // newline themselves or they run into the next source line. A source that does not start with
  // #version passes through without them.
  auto withDefines = [&](const char* source) {
    std::string text = source;
    const std::size_t lineEnd = text.find('\n');
    // rfind with position 0 can match only at the start, which makes it a starts-with test.
    if (!defines.empty() && text.rfind("#version", 0) == 0 && lineEnd != std::string::npos)
      text.insert(lineEnd + 1, defines);
    return text;
  };
  const std::string vertex = withDefines(vertexSource);
  const std::string fragment = withDefines(fragmentSource);
  return Build(name, vertex.c_str(), fragment.c_str(), error);
}

// Compiles both stages before creating the program, so a compile error leaves id_ as it was. The
// other overload ends up here after adding its defines.
bool Program::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                    std::string& error) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (vertex == 0) return false;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (fragment == 0) {
    // The vertex stage compiled but no program will take it over, so it has to be freed here.
    glDeleteShader(vertex);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vertex);
  glAttachShader(id_, fragment);
  glLinkProgram(id_);
  // The shaders are still attached, so GL only marks them now and frees them together with the
  // program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof(log), nullptr, log);
    error = std::string("shader ") + name + " does not link: " + log;
    return false;
  }
  return true;
}

void Program::Use() const {
  glUseProgram(id_);
}

// Remembers each uniform's location by name. A missing uniform gives -1, which is remembered as
// well; glUniform calls ignore -1, so setting a value that a variant's defines compiled out does
// nothing.
int Program::Location(const char* name) {
  auto found = locations_.find(name);
  if (found != locations_.end()) return found->second;
  const int location = glGetUniformLocation(id_, name);
  locations_.emplace(name, location);
  return location;
}

// glUniform calls write to the program in use, not to id_, so Use() must come before any of the
// Set overloads.
void Program::Set(const char* name, int value) {
  glUniform1i(Location(name), value);
}
void Program::Set(const char* name, float value) {
  glUniform1f(Location(name), value);
}
void Program::Set(const char* name, const glm::vec2& value) {
  glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void Program::Set(const char* name, const glm::vec3& value) {
  glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void Program::Set(const char* name, const glm::vec4& value) {
  glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
// GL_FALSE means no transposing: glm stores matrices by column, the order GL reads.
void Program::Set(const char* name, const glm::mat3& value) {
  glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void Program::Set(const char* name, const glm::mat4& value) {
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

// ---- Samplers --------------------------------------------------------------------------------

bool Samplers::Create() {
  GLuint ids[3] = {};
  glGenSamplers(3, ids);
  repeatMipmapped = ids[0];
  clampMipmapped = ids[1];
  clampLinear = ids[2];
  // Magnification has no mipmap modes, so all three samplers share this setting. A sampler bound
  // to a texture unit overrides the filter and wrap settings of the texture itself.
  for (GLuint id : ids) glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(repeatMipmapped, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(repeatMipmapped, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(repeatMipmapped, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glSamplerParameteri(clampMipmapped, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(clampLinear, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // Clamping keeps linear filtering at an image's border from blending in texels of the opposite
  // edge.
  for (GLuint id : {clampMipmapped, clampLinear}) {
    glSamplerParameteri(id, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(id, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // glGetError also returns errors left by earlier GL calls, so the result speaks for this
  // function alone only if none were pending.
  return glGetError() == GL_NO_ERROR;
}

Samplers::~Samplers() {
  const GLuint ids[3] = {repeatMipmapped, clampMipmapped, clampLinear};
  // The three names come from one call, so testing the first covers them all, and nothing is
  // called when Create never ran.
  if (ids[0] != 0) glDeleteSamplers(3, ids);
}

// ---- Meshes ----------------------------------------------------------------------------------

namespace {

// The interleaved layout of the vertex buffer. Upload binds the members to attribute locations 0
// to 3 in this order, so a change here must be matched there and in the shaders' inputs.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  glm::vec4 color;
};

void DeleteMesh(GpuMesh& mesh) {
  if (mesh.vao != 0) glDeleteVertexArrays(1, &mesh.vao);
  if (mesh.vertexBuffer != 0) glDeleteBuffers(1, &mesh.vertexBuffer);
  if (mesh.indexBuffer != 0) glDeleteBuffers(1, &mesh.indexBuffer);
  // Resetting the struct clears the names and the valid flag, so a second call deletes nothing.
  mesh = GpuMesh{};
}

// Checks the mesh and says what is wrong with it, or nothing when it can be drawn.
std::string MeshProblem(const MeshData& data) {
  const std::size_t count = data.positions.size();
  // This must stay ahead of the max_element call below, whose result may not be dereferenced for
  // an empty range.
  if (count == 0 || data.indices.empty()) return "it has no triangles";
  if (data.indices.size() % 3 != 0) return "its index count is not a multiple of 3";
  // Normals, uvs and colours may be absent altogether, but when present there must be one per
  // vertex, since Upload reads them with the position's index.
  if (!data.normals.empty() && data.normals.size() != count)
    return "normals and positions differ in count";
  if (!data.uvs.empty() && data.uvs.size() != count) return "uvs and positions differ in count";
  if (!data.colors.empty() && data.colors.size() != count)
    return "colours and positions differ in count";
  const auto largest = *std::max_element(data.indices.begin(), data.indices.end());
  // With 4 vertices the highest legal index is 3, so an index equal to the count is already out of
  // range.
  if (largest >= count) return "an index points past the last vertex";
  return {};
}

GpuMesh Upload(const MeshData& data) {
  GpuMesh mesh;
  const std::string problem = MeshProblem(data);
  if (!problem.empty()) {
    LogOnce("mesh '" + data.name + "' is not drawn: " + problem);
    // The returned mesh has no GL objects and valid is false. MeshCache stores it like any other,
    // so the check is not repeated at each Get.
    return mesh;
  }
  if (data.normals.empty()) LogOnce("mesh '" + data.name + "' has no normals; lit as facing up");
  std::vector<MeshVertex> vertices(data.positions.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].position = data.positions[i];
    // Missing attributes get neutral values: a normal along +y, uv zero and white.
    vertices[i].normal = data.normals.empty() ? glm::vec3(0, 1, 0) : data.normals[i];
    vertices[i].uv = data.uvs.empty() ? glm::vec2(0.0f) : data.uvs[i];
    vertices[i].color = data.colors.empty() ? glm::vec4(1.0f) : data.colors[i];
  }
  glGenVertexArrays(1, &mesh.vao);
  glBindVertexArray(mesh.vao);
  glGenBuffers(1, &mesh.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &mesh.indexBuffer);
  // The element buffer binding is recorded in the bound vertex array, so this must happen between
  // binding mesh.vao and unbinding it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  auto attribute = [&](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    // This call also records which buffer is bound to GL_ARRAY_BUFFER, so the vertex buffer has to
    // be bound by now.
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(MeshVertex, position));
  attribute(1, 3, offsetof(MeshVertex, normal));
  attribute(2, 2, offsetof(MeshVertex, uv));
  attribute(3, 4, offsetof(MeshVertex, color));
  // Unbinding keeps later element buffer bindings from altering this mesh's vertex array.
  glBindVertexArray(0);
  mesh.indexCount = static_cast<int>(data.indices.size());
  // The sphere is centred on the bounding box and reaches the farthest vertex. For (0,0,0),
  // (4,0,0) and (0,2,0) the box centre is (2,1,0) and the radius is the square root of 5, about
  // 2.24.
  glm::vec3 low = data.positions.front(), high = low;
  for (const glm::vec3& p : data.positions) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  mesh.boundsCentre = (low + high) * 0.5f;
  for (const glm::vec3& p : data.positions)
    mesh.boundsRadius = std::max(mesh.boundsRadius, glm::distance(p, mesh.boundsCentre));
  // Each normal is compared with the first one, within a small tolerance. A mesh without normals
  // also counts as flat, because it was filled with one shared normal.
  mesh.flat = std::all_of(vertices.begin(), vertices.end(), [&](const MeshVertex& v) {
    return glm::distance(v.normal, vertices.front().normal) < 1e-4f;
  });
  mesh.valid = true;
  return mesh;
}

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries_) DeleteMesh(entry.gpu);
}

// Returns a reference into the map. Further insertions do not move it, but it dies when its entry
// is erased, by ReleaseUnreferenced or by a later Get that finds the owner expired.
const GpuMesh& MeshCache::Get(const SharedMesh& mesh) {
  static const GpuMesh kNone;
  if (!mesh) return kNone;
  auto found = entries_.find(mesh.get());
  if (found != entries_.end()) {
    // The key is a bare address, which the allocator may hand to a new mesh. The weak_ptr tells
    // whether the entry still belongs to the mesh that was uploaded.
    if (!found->second.owner.expired()) return found->second.gpu;
    DeleteMesh(found->second.gpu);  // an old mesh at a reused address
    entries_.erase(found);
  }
  Entry& entry = entries_[mesh.get()];
  entry.owner = mesh;
  // When make is set, the geometry comes from calling it and the temporary result is uploaded; the
  // entry stays keyed by the mesh passed in.
  entry.gpu = mesh->make ? Upload(mesh->make()) : Upload(*mesh);
  // A mesh that was rejected keeps its arrays, because the GPU holds no copy of it.
  if (mesh->onlyDrawn && entry.gpu.valid) {
    // Only drawing reads it and the GPU holds it now. OnlyDrawn made it as a mesh that may
    // be changed, so emptying it here is sound.
    MeshData& uploaded = const_cast<MeshData&>(*mesh);
    uploaded.positions = {};
    uploaded.normals = {};
    uploaded.uvs = {};
    uploaded.colors = {};
    uploaded.indices = {};
  }
  return entry.gpu;
}

void MeshCache::ReleaseUnreferenced() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      DeleteMesh(it->second.gpu);
      // erase returns the next element, which is why the loop header does not advance the
      // iterator.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- Images ----------------------------------------------------------------------------------

namespace {

// Expects width * height * 4 bytes with the top row first, and returns a texture the caller owns.
GLuint UploadRgba(int width, int height, const std::uint8_t* topDownRows, bool mipmaps) {
  // v = 0 is the bottom of the picture: upload the last row first.
  std::vector<std::uint8_t> flipped(static_cast<std::size_t>(width) * height * 4);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // With height 3, target row 0 takes source row 2, row 1 stays in place and row 2 takes source
    // row 0.
    std::copy_n(topDownRows + static_cast<std::size_t>(height - 1 - y) * rowBytes, rowBytes,
                flipped.data() + static_cast<std::size_t>(y) * rowBytes);
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  // GL's default minifying filter needs mipmaps, so a texture without them must ask for plain
  // linear to be complete when drawn without a sampler.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

}  // namespace

TextureCache::~TextureCache() {
  // Entries of malformed images hold 0, which glDeleteTextures ignores.
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
  if (white_ != 0) glDeleteTextures(1, &white_);
  if (softDot_ != 0) glDeleteTextures(1, &softDot_);
}

bool TextureCache::CreateBuiltins() {
  const std::uint8_t white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                     255, 255, 255, 255, 255, 255, 255, 255};
  white_ = UploadRgba(2, 2, white, true);
  // A soft round dot for particles without an image.
  constexpr int kSize = 64;
  // Filling with 255 makes the colour white; the loop then overwrites just the alpha byte of each
  // pixel.
  std::vector<std::uint8_t> dot(kSize * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Maps pixel centres to -1..1, so x = 0 gives about -0.984 and x = 63 about 0.984, and the
      // dot stays symmetric.
      const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      // In the corners r exceeds 1; clamping keeps pow from getting a negative base and makes them
      // fully transparent.
      const float alpha = std::clamp(1.0f - r, 0.0f, 1.0f);
      // The last factor fades the outer third faster. At r = 0.5 alpha is 0.5 and the byte is 146;
      // at r = 0.9 alpha is 0.1, the factor 0.3 and the byte 12.
      dot[static_cast<std::size_t>(y * kSize + x) * 4 + 3] =
          static_cast<std::uint8_t>(255.0f * std::pow(alpha, 0.8f) * std::min(1.0f, alpha * 3.0f));
    }
  }
  softDot_ = UploadRgba(kSize, kSize, dot.data(), true);
  return glGetError() == GL_NO_ERROR;
}

Handle TextureCache::Get(const SharedImage& image) {
  if (!image) return white_;
  auto found = entries_.find(image.get());
  if (found != entries_.end()) {
    if (!found->second.owner.expired()) {
      // A stored 0 marks an image already found malformed, so it is drawn white without being
      // checked again.
      return found->second.texture != 0 ? found->second.texture : white_;
    }
    if (found->second.texture != 0) glDeleteTextures(1, &found->second.texture);
    entries_.erase(found);
  }
  Entry& entry = entries_[image.get()];
  entry.owner = image;
  if (!image->Valid()) {
    LogOnce("image '" + image->name + "' is drawn white: its size does not match its pixels");
    // Storing 0 rather than white_ matters: deleting this entry later would otherwise delete the
    // texture shared by all fallbacks.
    entry.texture = 0;
    return white_;
  }
  entry.texture = UploadRgba(image->width, image->height, image->rgba.data(), true);
  return entry.texture;
}

// Deletes textures whose image has gone, so handles that Get returned for those images must no
// longer be in use.
void TextureCache::ReleaseUnreferenced() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.texture != 0) glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::desktop::gl
