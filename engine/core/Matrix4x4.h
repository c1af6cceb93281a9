#pragma once
// A 4x4 transformation matrix: column vectors (M * v), stored column-major
// so that Data() uploads to OpenGL as is; element (row, col) is m[col * 4 + row]. The default value is the
// zero matrix; start transforms from Identity() or TRS().

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

struct Matrix4x4 {
  // Column-major elements: element (row, col) is m[col * 4 + row].
  float m[16] = {};

  // The zero matrix.
  constexpr Matrix4x4() = default;
  // The matrix with the given columns.
  constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
      : m{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y, column1.z, column1.w,
          column2.x, column2.y, column2.z, column2.w, column3.x, column3.y, column3.z, column3.w} {}

  // Ones on the diagonal.
  static constexpr Matrix4x4 Identity() {
    return {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
  }
  // All zeros.
  static constexpr Matrix4x4 Zero() { return {}; }

  // Scales by scale, then rotates by rotation, then translates by position.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  // Translation by vector.
  static Matrix4x4 Translate(Vector3 vector);
  // Rotation by rotation.
  static Matrix4x4 Rotate(Quaternion rotation);
  // Scaling by vector along the axes.
  static Matrix4x4 Scale(Vector3 vector);
  // OpenGL-style perspective projection (view space looks down -Z, clip z in [-1, 1]); fov is vertical, in degrees.
  static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
  // OpenGL-style orthographic projection (view space looks down -Z, clip z in [-1, 1]).
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // Object-to-world transform placed at from with its Z axis towards to and Y as close to up as possible
  // (as Quaternion::LookRotation); not a view matrix.
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

  // Element (row, col), both 0..3 (unchecked).
  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  // Element (row, col), both 0..3 (unchecked).
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
  // The 16 column-major elements, for glUniformMatrix4fv(..., GL_FALSE, Data()).
  constexpr const float* Data() const { return m; }
  // The 16 column-major elements.
  constexpr float* Data() { return m; }

  // The inverse; the zero matrix when this one is singular.
  Matrix4x4 Inverse() const;
  // Rows and columns swapped.
  Matrix4x4 Transpose() const;
  // The determinant.
  float Determinant() const;
  // True when exactly the identity matrix.
  bool IsIdentity() const;

  // Column index (0..3); throws ArgumentOutOfRangeException otherwise.
  Vector4 GetColumn(int index) const;
  // Replaces column index (0..3); throws ArgumentOutOfRangeException otherwise.
  void SetColumn(int index, Vector4 column);
  // Row index (0..3); throws ArgumentOutOfRangeException otherwise.
  Vector4 GetRow(int index) const;
  // Replaces row index (0..3); throws ArgumentOutOfRangeException otherwise.
  void SetRow(int index, Vector4 row);
  // Makes this TRS(position, rotation, scale).
  void SetTRS(Vector3 position, Quaternion rotation, Vector3 scale) { *this = TRS(position, rotation, scale); }

  // point transformed with the projective divide by w (for projection matrices).
  Vector3 MultiplyPoint(Vector3 point) const;
  // point transformed by an affine matrix (no divide; faster than MultiplyPoint).
  Vector3 MultiplyPoint3x4(Vector3 point) const;
  // vector transformed by the upper 3x3 part only (no translation).
  Vector3 MultiplyVector(Vector3 vector) const;

  // The translation part (column 3).
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  // The rotation of a TRS matrix (from its Z and Y columns; scale and shear ignored).
  Quaternion Rotation() const;
  // The scale of a TRS matrix: the lengths of the first three columns, x negative when the matrix mirrors.
  Vector3 LossyScale() const;

  // lhs applied after rhs.
  friend Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
  // The column vector v transformed.
  friend Vector4 operator*(const Matrix4x4& lhs, Vector4 v);
  // Approximate, column by column as Vector4's ==.
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
  friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
};

}  // namespace engine
