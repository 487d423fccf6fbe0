// The renderer's shaders, kept in code so that drawing needs no files. GLSL 3.30 core,
// written within what GLSL ES 3.00 also has. Every program shares the Frame uniform block.
#pragma once

namespace lagoon::gl_shaders {

// Each program is glued together from strings: a header, this block, then a stage's own text, as
// SkyPass::Init does; stages that call SceneThickness also need kSceneDepth, which itself reads
// u_params from here. All members are mat4 or vec4, so std140 adds no padding: the matrices sit at
// bytes 0, 64 and 128, the vectors follow from 192 in steps of 16, and the block ends at 320. A
// member added, moved or resized here shifts those behind it, so the code filling the buffer must
// change with it. HazeColor is shared so that the hazed water and the sky below the horizon end in
// one colour.
inline constexpr const char* kFrameBlock = R"(
layout(std140) uniform Frame {
  mat4 u_view_proj;
  mat4 u_inv_view_proj;
  mat4 u_view;
  vec4 u_light_dir;     // towards the light, world space
  vec4 u_light_color;
  vec4 u_ambient;
  vec4 u_camera_pos;
  vec4 u_params;        // x: time, y: near, z: far, w: water surface height
  vec4 u_viewport;      // xy: size in pixels
  vec4 u_sky_top;
  vec4 u_sky_horizon;
};
// The far sea, where it meets the sky.
vec3 HazeColor() { return u_sky_horizon.rgb * vec3(0.62, 0.8, 0.88); }
)";

// MeshDeform applied along local Z. Keep in step with DeformPoint in mesh_deform.cpp.
// Everything an object sets comes per instance, so one call draws every object of a mesh.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_color;
layout(location = 3) in mat4 a_model;        // locations 3 to 6
layout(location = 7) in vec4 a_deform_wave;  // amplitude, phase, roll, pitch
layout(location = 8) in vec4 a_deform_bend;  // bend, hinge, bob, -
layout(location = 9) in vec4 a_deform_span;  // z_back, z_front, 1 unlit, -
layout(location = 10) in vec4 a_tint;        // rgb: the object's colour, a: its opacity
out vec3 v_world;
out vec3 v_normal;
out vec3 v_color;
flat out vec4 v_tint;
flat out float v_unlit;

vec3 Rotate(vec3 p, float roll, float pitch) {
  p = vec3(p.x * cos(roll) - p.y * sin(roll), p.x * sin(roll) + p.y * cos(roll), p.z);
  return vec3(p.x, p.y * cos(pitch) + p.z * sin(pitch), p.z * cos(pitch) - p.y * sin(pitch));
}

void main() {
  // The instance's values under the names they had as uniforms, so the deformation reads on.
  mat4 u_model = a_model;
  vec4 u_deform[3] = vec4[3](a_deform_wave, a_deform_bend, a_deform_span);
  vec3 p = a_position;
  float z_back = u_deform[2].x, z_front = u_deform[2].y;
  float len = max(z_front - z_back, 1e-4);
  float s = clamp((z_front - p.z) / len, 0.0, 1.0);
  float wave = 6.2831853 * u_deform[0].y - 3.0 * s;
  p.y += u_deform[0].x * s * s * sin(wave);
  vec3 n = a_normal;
  // The wave tilts the surface: turn the normal by its slope.
  float slope = u_deform[0].x * (2.0 * s * sin(wave) - 3.0 * s * s * cos(wave)) / len;
  n = normalize(vec3(n.x, n.y + slope * n.z, n.z - slope * n.y));
  float hinge_z = z_front - len / 6.0;
  if (p.z > hinge_z && p.y < 0.0) {
    float a = 0.4363323 * u_deform[1].y * clamp(-p.y / 0.004, 0.0, 1.0);  // up to 25 degrees; kHingeFade
    float dz = p.z - hinge_z;
    p = vec3(p.x, p.y * cos(a) - dz * sin(a), hinge_z + dz * cos(a) + p.y * sin(a));
  }
  float mid = 0.5 * (z_front + z_back);
  p.x += 0.5 * u_deform[1].x / len * (p.z - mid) * (p.z - mid);
  p = Rotate(p, u_deform[0].z, u_deform[0].w);
  n = Rotate(n, u_deform[0].z, u_deform[0].w);
  p.y += u_deform[1].z;
  vec4 world = u_model * vec4(p, 1.0);
  v_world = world.xyz;
  v_normal = mat3(u_model) * n;
  v_color = a_color;
  v_tint = a_tint;
  v_unlit = a_deform_span.z;
  gl_Position = u_view_proj * world;
}
)";

// Ambient plus diffuse light on the object's colour, with a highlight from the half vector h added
// outside `base`, so it takes the light's colour and not the object's. The normal is renormalised
// because interpolation and the model matrix's scale change its length, and it is flipped before
// any lighting so that back faces are lit as well. u_light_dir is used as it comes and has to be
// of unit length. The underwater tint grows by 0.12 per unit of depth and stops at 0.6, five units
// down, where red keeps 1 - 0.6 * 0.65 = 0.61 of its strength. An unlit instance skips the tint
// too.
inline constexpr const char* kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_color;
flat in vec4 v_tint;
flat in float v_unlit;
out vec4 o_color;
void main() {
  // As above: the instance's colour and material under their old uniform names.
  vec4 u_color = v_tint;
  float u_unlit = v_unlit;
  vec3 n = normalize(v_normal);
  vec3 to_eye = normalize(u_camera_pos.xyz - v_world);
  if (dot(n, to_eye) < 0.0) n = -n;  // thin fins are seen from both sides
  float diffuse = max(dot(n, u_light_dir.xyz), 0.0);
  vec3 h = normalize(u_light_dir.xyz + to_eye);
  float specular = pow(max(dot(n, h), 0.0), 40.0) * 0.25;
  vec3 base = v_color * u_color.rgb;
  vec3 lit = base * (u_ambient.rgb + u_light_color.rgb * diffuse) + u_light_color.rgb * specular;
  // Below the surface the light is bluer and dimmer.
  float under = clamp((u_params.w - v_world.y) * 0.12, 0.0, 0.6);
  lit = mix(lit, lit * vec3(0.35, 0.65, 0.8), under);
  o_color = vec4(mix(lit, base, u_unlit), u_color.a);
}
)";

// Depth of the scene behind a fragment, as distance along the view axis.
inline constexpr const char* kSceneDepth = R"(
uniform sampler2D u_scene_depth;
float LinearDepth(float depth) {
  float z = depth * 2.0 - 1.0;
  float n = u_params.y, f = u_params.z;
  return 2.0 * n * f / (f + n - z * (f - n));
}
// The depth texture is the target's own size: its texel is the fragment's pixel, read without
// filtering.
float SceneThickness() {
  return LinearDepth(texelFetch(u_scene_depth, ivec2(gl_FragCoord.xy), 0).r) - LinearDepth(gl_FragCoord.z);
}
)";

// How far the water's vertex shader lifts or lowers a vertex: the waves' amplitudes below
// add up to 0.175; a chunk of the sea this far out of view may still show.
inline constexpr float kWaterWaveReach = 0.2f;
// A row of `dirs` holds a direction in xz, a wave number k and an amplitude a. The height is a *
// sin(phase) and its derivative a * k * cos(phase) along the direction, which gives the normal
// (-dh/dx, 1, -dh/dz). Phases come from world xz, not from the mesh's own coordinates, so vertices
// of two chunks at the same place rise alike and no crack opens between them. `calm` scales height
// and slope together: 1 up to 45 units from the camera, 0.5 at 92.5, 0 from 140. Raising an
// amplitude means checking kWaterWaveReach, which has to stay above their sum.
inline constexpr const char* kWaterVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
out vec3 v_world;
out vec3 v_normal;

// A few travelling sines; returns height and its slope in x and z.
vec3 Waves(vec2 xz, float t) {
  vec3 sum = vec3(0.0);
  vec4 dirs[4] = vec4[4](vec4(0.8, 0.6, 0.9, 0.08), vec4(-0.5, 0.87, 1.6, 0.05),
                         vec4(0.2, -0.98, 2.7, 0.03), vec4(-0.9, -0.3, 4.1, 0.015));
  for (int i = 0; i < 4; ++i) {
    vec2 d = dirs[i].xy;
    float k = dirs[i].z, a = dirs[i].w;
    float phase = k * dot(d, xz) + t * (1.2 + 0.35 * float(i));
    sum.x += a * sin(phase);
    sum.yz += a * k * cos(phase) * d;
  }
  return sum;
}

void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  // Far off the waves are smaller than the cells that carry them: they calm with distance.
  float calm = 1.0 - smoothstep(45.0, 140.0, distance(world.xz, u_camera_pos.xz));
  vec3 w = Waves(world.xz, u_params.x) * calm;
  world.y += w.x;
  v_world = world.xyz;
  v_normal = normalize(vec3(-w.y, 1.0, -w.z));
  gl_Position = u_view_proj * world;
}
)";

// Thickness, measured along the view axis, drives the look: at 1 unit `deep` is 1 - exp(-0.45),
// about 0.36, moving colour and opacity towards the deep values. Foam covers the first 0.25 units,
// and alpha rises from nothing over the first 0.05, so the shoreline has no hard edge. Haze is
// mixed in after lighting and foam, because the far sea must end in exactly HazeColor, unlit, to
// meet the sky pass; it begins 15 units away and reaches about 0.63 at 105. It also pulls alpha to
// 1, hiding what lies behind. The highlight is added to alpha so that glints show on clear water.
inline constexpr const char* kWaterFragment = R"(
in vec3 v_world;
in vec3 v_normal;
uniform vec4 u_color;
out vec4 o_color;
void main() {
  float thickness = SceneThickness();
  if (thickness <= 0.0) discard;  // something stands in front of the water
  vec3 n = normalize(v_normal);
  vec3 to_eye = normalize(u_camera_pos.xyz - v_world);
  float deep = 1.0 - exp(-thickness * 0.45);
  vec3 shallow_color = u_color.rgb * vec3(0.75, 1.25, 1.15);
  vec3 deep_color = u_color.rgb * vec3(0.25, 0.4, 0.55);
  vec3 water = mix(shallow_color, deep_color, deep);
  float grazing = 1.0 - max(dot(n, to_eye), 0.0);
  grazing *= grazing;
  float fresnel = grazing * grazing;  // the fourth power, without a logarithm per pixel
  water = mix(water, u_sky_horizon.rgb, fresnel * 0.6);
  vec3 h = normalize(u_light_dir.xyz + to_eye);
  float specular = pow(max(dot(n, h), 0.0), 120.0) * 1.5;
  water *= u_ambient.rgb + u_light_color.rgb * max(dot(n, u_light_dir.xyz), 0.0) * 0.6;
  float foam = 1.0 - smoothstep(0.0, 0.25, thickness);
  water = mix(water, vec3(0.95), foam * 0.6) + u_light_color.rgb * specular;
  float alpha = mix(0.35, u_color.a, deep);
  alpha = max(alpha, foam * 0.6) * smoothstep(0.0, 0.05, thickness);
  // Distance haze: towards the horizon the sea fades into the colour the sky has there.
  float haze = 1.0 - exp(-max(distance(v_world, u_camera_pos.xyz) - 15.0, 0.0) / 90.0);
  water = mix(water, HazeColor(), haze);
  alpha = mix(alpha, 1.0, haze);
  o_color = vec4(water, clamp(alpha + specular, 0.0, 1.0));
}
)";

// One triangle over the whole target, on the far plane.
inline constexpr const char* kFullScreenVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The full-screen triangle with the ray from the eye to the far plane at each corner. The far
// plane faces the camera, so the ray runs straight across the screen and interpolates exactly:
// no matrix per pixel.
inline constexpr const char* kSkyVertex = R"(
out vec3 v_ray;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far_point = u_inv_view_proj * vec4(p, 1.0, 1.0);
  v_ray = far_point.xyz / far_point.w - u_camera_pos.xyz;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sign of v_ray.y needs no unit vector, so the ray is normalised only after the horizon test.
// The power 0.6 brings the top colour in quickly: at up = 0.1 the mix is already about 0.25. The
// sun is a tight lobe around u_light_dir, about 0.32 at 5 degrees off and 0.01 at 10. The max with
// 0 matters, since pow of a negative base is undefined in GLSL.
inline constexpr const char* kSkyFragment = R"(
in vec3 v_ray;
out vec4 o_color;
void main() {
  // Below the horizon, where no sea surface reaches: the hazed far sea.
  if (v_ray.y < 0.0) {
    o_color = vec4(HazeColor(), 1.0);
    return;
  }
  vec3 dir = normalize(v_ray);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(u_sky_horizon.rgb, u_sky_top.rgb, pow(up, 0.6));
  float sun = pow(max(dot(dir, u_light_dir.xyz), 0.0), 300.0);
  sky += u_light_color.rgb * sun;
  o_color = vec4(sky, 1.0);
}
)";

// Vertex indices 0 to 3 give the corners (-1,-1), (1,-1), (-1,1), (1,1), the order of a triangle
// strip, so the attributes must advance per instance and not per vertex. They follow
// ParticleInstance: position and size share location 0. Right and up are the first two rows of the
// view matrix, read across its columns because GLSL indexes columns first; they are the camera's
// axes in world space as long as the view has no scale. Size is the full width: size 2 reaches 1
// unit each way.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec4 a_center_size;
layout(location = 1) in vec4 a_color;
layout(location = 2) in float a_shape;
out vec2 v_corner;
out vec4 v_color;
out float v_shape;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec3 right = vec3(u_view[0][0], u_view[1][0], u_view[2][0]);
  vec3 up = vec3(u_view[0][1], u_view[1][1], u_view[2][1]);
  vec3 world = a_center_size.xyz + (right * corner.x + up * corner.y) * a_center_size.w * 0.5;
  v_corner = corner;
  v_color = a_color;
  v_shape = a_shape;
  gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

// v_shape arrives as an interpolated float, so 0.5 is added before the cut to int: 2.9999 still
// reads as 3. Shape 3 is solid where f is negative; at the centre f is about -0.72. Shape 2 has
// four points along the axes, since abs(c.x * c.y) is zero there: (0.5, 0) gives full alpha,
// (0.25, 0.25) none. Other numbers fall through to a soft disc. The thickness factor fades a
// particle over its last quarter unit before a solid surface, which hides the cut line. Colour is
// not multiplied by alpha here, unlike the world sprites.
inline constexpr const char* kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_color;
in float v_shape;
out vec4 o_color;
void main() {
  float thickness = SceneThickness();
  if (thickness <= 0.0) discard;
  vec2 c = v_corner;
  float alpha;
  int shape = int(v_shape + 0.5);
  if (shape == 3) {
    // A heart: the classic implicit curve, point up.
    vec2 q = vec2(c.x, c.y * 1.1 + 0.25) * 1.3;
    float a = q.x * q.x + q.y * q.y - 1.0;
    float f = a * a * a - q.x * q.x * q.y * q.y * q.y;
    alpha = 1.0 - smoothstep(-0.02, 0.02, f);
  } else if (shape == 2) {
    float star = max(1.0 - abs(c.x * c.y) * 12.0 - length(c), 0.0);
    alpha = clamp(star * 3.0, 0.0, 1.0);
  } else {
    alpha = 1.0 - smoothstep(0.5, 1.0, length(c));
  }
  alpha *= v_color.a * clamp(thickness * 4.0, 0.0, 1.0);
  if (alpha <= 0.003) discard;
  o_color = vec4(v_color.rgb, alpha);
}
)";

// A SpriteRenderer's square: centred on its object, facing the camera like the particles.
inline constexpr const char* kWorldSpriteVertex = R"(
layout(location = 0) in vec3 a_center;
layout(location = 1) in vec2 a_size;
layout(location = 2) in vec4 a_uv;     // min.xy (top row), max.xy
layout(location = 3) in vec4 a_color;  // premultiplied
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  vec3 right = vec3(u_view[0][0], u_view[1][0], u_view[2][0]);
  vec3 up = vec3(u_view[0][1], u_view[1][1], u_view[2][1]);
  vec2 offset = (corner - 0.5) * a_size;
  vec3 world = a_center + right * offset.x + up * offset.y;
  // Texture rows run top down, the square bottom up.
  v_uv = vec2(mix(a_uv.x, a_uv.z, corner.x), mix(a_uv.w, a_uv.y, corner.y));
  v_color = a_color;
  gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

// Atlas texels and v_color are both premultiplied, so their product is too: a half-opaque red
// texel (0.5, 0, 0, 0.5) times half-faded white (0.5, 0.5, 0.5, 0.5) gives (0.25, 0, 0, 0.25). The
// blend must therefore take the source colour at factor one, and fading a sprite means scaling all
// four channels of its colour.
inline constexpr const char* kWorldSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

// The finished picture copied pixel for pixel from the offscreen target to the window, over
// the full-screen triangle: cheaper to start than the driver's own blit.
inline constexpr const char* kCopyFragment = R"(
uniform sampler2D u_picture;
uniform ivec2 u_origin;  // where the picture's first pixel goes on the output
out vec4 o_color;
void main() { o_color = texelFetch(u_picture, ivec2(gl_FragCoord.xy) - u_origin, 0); }
)";

}  // namespace lagoon::gl_shaders
