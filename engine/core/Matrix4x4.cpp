/*
 * Builds, inverts, multiplies and takes apart 4x4 transforms for column vectors. The array m holds
 * the cells column by column, so cell (row, col) is m[col * 4 + row], and translation sits in
 * column 3. TRS starts from Rotate and LookAt goes through TRS, while Rotation and LossyScale read
 * the axes back out of the first three columns. Builders that write only some cells rely on a new
 * matrix starting as all zeros. Inverse and Determinant work in double and narrow to float at the
 * end.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Guards the raw array access of the row and column methods: column 4 would start at m[16], past
// the end. The setters call it before they write, so a bad index leaves the matrix unchanged.
void CheckIndex(int index, const char* message) {
  if (index < 0 || index > 3) {
    throw ArgumentOutOfRangeException(message);
  }
}

}  // namespace

// Gives Translate * Rotate * Scale without the two products: a point is scaled first, then
// rotated, then moved. A scale on the right multiplies whole columns, so each axis column takes
// one component.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 r = Rotate(rotation);
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 vector) {
  Matrix4x4 r = Identity();
  r(0, 3) = vector.x;
  r(1, 3) = vector.y;
  r(2, 3) = vector.z;
  return r;
}

// Expects a unit quaternion; with another length the columns are no longer unit axes. A quarter
// turn about z, (0, 0, 0.7071, 0.7071), gives zz = 1 and wz = 1, so column 0 becomes (0, 1, 0) and
// x turns into y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 r;
  r(0, 0) = 1.0f - (yy + zz);
  r(1, 0) = xy + wz;
  r(2, 0) = xz - wy;
  r(0, 1) = xy - wz;
  r(1, 1) = 1.0f - (xx + zz);
  r(2, 1) = yz + wx;
  r(0, 2) = xz + wy;
  r(1, 2) = yz - wx;
  r(2, 2) = 1.0f - (xx + yy);
  r(3, 3) = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 vector) {
  Matrix4x4 r;
  r(0, 0) = vector.x;
  r(1, 1) = vector.y;
  r(2, 2) = vector.z;
  r(3, 3) = 1.0f;
  return r;
}

// Looks down negative z and maps depth to -1 at zNear and 1 at zFar once divided by w, which is
// -z. With planes 1 and 3, r(2, 2) is -2 and r(2, 3) is -3, so z = -3 gives 6 - 3 = 3 over w = 3,
// which is 1. aspect must not be 0, and zNear must differ from zFar.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
  const float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
  const float deltaZ = zNear - zFar;
  Matrix4x4 r;
  r(0, 0) = cotangent / aspect;
  r(1, 1) = cotangent;
  r(2, 2) = (zFar + zNear) / deltaZ;
  r(2, 3) = 2.0f * zNear * zFar / deltaZ;
  r(3, 2) = -1.0f;
  return r;
}

// Maps the box to -1..1 on each axis, with z negated as in Perspective. For left 0 and right 10
// the scale is 0.2 and the offset -1, so x = 10 gives 1. Opposite sides must differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  r(3, 3) = 1.0f;
  return r;
}

// The result is the pose of an object standing at from and facing to; a view matrix would be the
// inverse of such a pose.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Cofactor expansion in double; a singular matrix gives the zero matrix.
  double a[16];
  for (int i = 0; i < 16; ++i) {
    a[i] = m[i];
  }
  double inv[16];
  // inv is the adjugate: each entry is the signed 3x3 minor that leaves out the mirrored row and
  // column. inv[4], at row 0 and column 1, leaves out row 1 and column 0. These first four entries
  // fill row 0.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Row 0 of the adjugate times column 0 of the input is the determinant, so no further minors are
  // needed.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // Only an exact zero counts as singular, so a nearly singular matrix still gets an inverse,
  // often with very large cells. The finite test catches infinite or NaN input.
  if (det == 0.0 || !std::isfinite(det)) {
    return r;
  }
  const double invDet = 1.0 / det;
  for (int i = 0; i < 16; ++i) {
    r.m[i] = static_cast<float>(inv[i] * invDet);
  }
  return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      r(row, col) = (*this)(col, row);
    }
  }
  return r;
}

float Matrix4x4::Determinant() const {
  auto e = [this](int row, int col) { return static_cast<double>((*this)(row, col)); };
  // Laplace expansion along the first row, with 2x2 minors of the bottom two rows.
  const double s0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
  const double s1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
  const double s2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  const double s3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
  const double s4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  const double s5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
  // c0 to c3 are the 3x3 minors of rows 1 to 3, each leaving out the column of its number and
  // sharing s0 to s5. Scale(2, 3, 4) gives s5 = 4, c0 = 12 and a determinant of 24.
  const double c0 = e(1, 1) * s5 - e(1, 2) * s4 + e(1, 3) * s3;
  const double c1 = e(1, 0) * s5 - e(1, 2) * s2 + e(1, 3) * s1;
  const double c2 = e(1, 0) * s4 - e(1, 1) * s2 + e(1, 3) * s0;
  const double c3 = e(1, 0) * s3 - e(1, 1) * s1 + e(1, 2) * s0;
  return static_cast<float>(e(0, 0) * c0 - e(0, 1) * c1 + e(0, 2) * c2 - e(0, 3) * c3);
}

bool Matrix4x4::IsIdentity() const {
  const Matrix4x4 identity = Identity();
  for (int i = 0; i < 16; ++i) {
    // An exact comparison: a product that differs from the identity only by rounding error returns
    // false.
    if (m[i] != identity.m[i]) {
      return false;
    }
  }
  return true;
}

Vector4 Matrix4x4::GetColumn(int index) const {
  CheckIndex(index, "Invalid column index!");
  return {m[index * 4], m[index * 4 + 1], m[index * 4 + 2], m[index * 4 + 3]};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
  CheckIndex(index, "Invalid column index!");
  m[index * 4] = column.x;
  m[index * 4 + 1] = column.y;
  m[index * 4 + 2] = column.z;
  m[index * 4 + 3] = column.w;
}

Vector4 Matrix4x4::GetRow(int index) const {
  CheckIndex(index, "Invalid row index!");
  return {m[index], m[4 + index], m[8 + index], m[12 + index]};
}

void Matrix4x4::SetRow(int index, Vector4 row) {
  CheckIndex(index, "Invalid row index!");
  m[index] = row.x;
  m[4 + index] = row.y;
  m[8 + index] = row.z;
  m[12 + index] = row.w;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Matrix4x4& a = *this;
  Vector3 r(a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3));
  // w is 1 when the last row is (0, 0, 0, 1), and MultiplyPoint3x4 then gives the same point
  // without the division. A point with w = 0 has no finite image.
  const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  return r * (1.0f / w);
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out column 3, so translation does not affect a direction, though scale still does.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// Takes column 2 as forward and column 1 as up. Column 0 is not read, so a mirrored x axis shows
// only in LossyScale.
Quaternion Matrix4x4::Rotation() const {
  return Quaternion::LookRotation(GetColumn(2).ToVector3(), GetColumn(1).ToVector3());
}

Vector3 Matrix4x4::LossyScale() const {
  const Vector3 c0 = GetColumn(0).ToVector3();
  const Vector3 c1 = GetColumn(1).ToVector3();
  const Vector3 c2 = GetColumn(2).ToVector3();
  // Lengths lose the sign, so mirroring is found through the determinant and assigned to x. A
  // scale of (1, -2, 1) comes back as (-1, 2, 1), and two negative factors come back positive.
  Vector3 scale(c0.Magnitude(), c1.Magnitude(), c2.Magnitude());
  // The 3x3 determinant, as a triple product (left-handed Cross(Right, Up) == Forward keeps the sign).
  if (Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f) {
    scale.x = -scale.x;
  }
  return scale;
}

// The right factor acts first: (a * b) * v equals a * (b * v), up to rounding.
Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      r(row, col) = lhs(row, 0) * rhs(0, col) + lhs(row, 1) * rhs(1, col) + lhs(row, 2) * rhs(2, col) +
                    lhs(row, 3) * rhs(3, col);
    }
  }
  return r;
}

// No division by w follows, unlike in MultiplyPoint; v.w = 1 brings in the translation column and
// 0 leaves it out.
Vector4 operator*(const Matrix4x4& lhs, Vector4 v) {
  return {lhs(0, 0) * v.x + lhs(0, 1) * v.y + lhs(0, 2) * v.z + lhs(0, 3) * v.w,
          lhs(1, 0) * v.x + lhs(1, 1) * v.y + lhs(1, 2) * v.z + lhs(1, 3) * v.w,
          lhs(2, 0) * v.x + lhs(2, 1) * v.y + lhs(2, 2) * v.z + lhs(2, 3) * v.w,
          lhs(3, 0) * v.x + lhs(3, 1) * v.y + lhs(3, 2) * v.z + lhs(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int col = 0; col < 4; ++col) {
    // What counts as equal is left to Vector4's comparison, while IsIdentity compares the raw
    // floats.
    if (a.GetColumn(col) != b.GetColumn(col)) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
