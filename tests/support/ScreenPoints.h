#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

// A script for the view's page: where the view shows the scene points [[x, y, z], …], by the
// viewpoint's own matrix and field of view. Its answer gives for each point its place in the
// view's pixels, then the pixels a unit along x, y and z moves it: [x, y, xx, xy, yx, yy, zx, zy].
inline QString screenPointsScan(const QJsonArray& points) {
    return QStringLiteral(R"(
(() => {
   const canvas    = document .querySelector ("x3d-canvas");
   const viewpoint = X3D .getBrowser (canvas) .getActiveLayer () .getViewpoint ();
   const view      = viewpoint .getViewMatrix () .copy ();
   const scale     = Math .min (canvas .clientWidth, canvas .clientHeight) / (2 * Math .tan (viewpoint .getUserFieldOfView () / 2));
   const at = (x, y, z) => {
      const p = view .multVecMatrix (new X3D .Vector3 (x, y, z));
      return [canvas .clientWidth / 2 + scale * p .x / -p .z, canvas .clientHeight / 2 - scale * p .y / -p .z];
   };
   return %1 .map (([x, y, z]) => {
      const a = at (x, y, z);
      return [a [0], a [1], ... [[1, 0, 0], [0, 1, 0], [0, 0, 1]] .flatMap (([dx, dy, dz]) => {
         const b = at (x + dx, y + dy, z + dz);
         return [b [0] - a [0], b [1] - a [1]];
      })];
   });
})())")
        .arg(QString::fromUtf8(QJsonDocument(points).toJson(QJsonDocument::Compact)));
}
