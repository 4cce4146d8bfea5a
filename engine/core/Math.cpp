/*
 * Builds, combines, applies and inverts affine transforms stored as three rows of four. Points are
 * treated as columns, so in a product the right-hand matrix acts first. The fourth row is never
 * stored, and each routine works its fixed values in by hand.
 */
#include "engine/core/Math.h"

namespace eng {

Matrix Matrix::TRS(Vector3 t, Vector3 e, Vector3 s) {
    float cx = std::cos(e.x * DEG2RAD), sx = std::sin(e.x * DEG2RAD);
    float cy = std::cos(e.y * DEG2RAD), sy = std::sin(e.y * DEG2RAD);
    float cz = std::cos(e.z * DEG2RAD), sz = std::sin(e.z * DEG2RAD);
    // R = Ry * Rx * Rz
    float r[3][3] = {
        {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
        {cx * sz, cx * cz, -sx},
        {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
    };
    Matrix out;
    const float sc[3] = {s.x, s.y, s.z};
    // Scaling the columns gives rotation * scale, so scale acts before rotation: s = (2, 1, 1)
    // doubles the first column and stretches the local x axis.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out.m[row][col] = r[row][col] * sc[col];
    out.m[0][3] = t.x;
    out.m[1][3] = t.y;
    out.m[2][3] = t.z;
    return out;
}

Matrix Matrix::operator*(const Matrix& o) const {
    Matrix out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            float v = m[r][0] * o.m[0][c] + m[r][1] * o.m[1][c] + m[r][2] * o.m[2][c];
            // The left translation counts only in the last column, where the unstored row of o
            // holds 1.
            if (c == 3) v += m[r][3];
            out.m[r][c] = v;
        }
    }
    return out;
}

Vector3 Matrix::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix Matrix::Inverse() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A flattened matrix, such as one with a zero scale on an axis, cannot be inverted; the
    // identity is returned instead of dividing by almost zero.
    if (std::fabs(det) < 1e-12f) return Matrix{};
    float inv = 1.0f / det;
    Matrix out;
    out.m[0][0] = (e * i - f * h) * inv;
    out.m[0][1] = (c * h - b * i) * inv;
    out.m[0][2] = (b * f - c * e) * inv;
    out.m[1][0] = (f * g - d * i) * inv;
    out.m[1][1] = (a * i - c * g) * inv;
    out.m[1][2] = (c * d - a * f) * inv;
    out.m[2][0] = (d * h - e * g) * inv;
    out.m[2][1] = (b * g - a * h) * inv;
    out.m[2][2] = (a * e - b * d) * inv;
    Vector3 t = Translation();
    // The inverse must undo the translation after unscaling: for scale 2 and x offset 5 the new
    // offset is -2.5, so 7 maps to 3.5 - 2.5 = 1.
    for (int r = 0; r < 3; ++r)
        out.m[r][3] = -(out.m[r][0] * t.x + out.m[r][1] * t.y + out.m[r][2] * t.z);
    return out;
}

}  // namespace eng
