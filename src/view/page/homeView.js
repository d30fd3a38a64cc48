// The view's own "home" camera: a three-quarter look from above, in front and to the right,
// framing a box of the scene. Plain numbers in, plain numbers out: arrays [x, y, z] and
// orientations [x, y, z, angle] as a Viewpoint takes them.

// Turned this far to the right of looking straight at the front, and this far down.
export const homeAzimuth   = 35 * Math .PI / 180;
export const homeElevation = 30 * Math .PI / 180;

// What an empty scene is framed as: the floor about the origin.
export const emptyBox = { min: [-5, 0, -5], max: [5, 2, 5] };

// A box is never framed smaller than this radius, so that one tiny piece does not fill the view.
const smallestRadius = 1.5;

// Room left around the box, as a share of the distance that just fits it.
const margin = 1.1;

function quaternionMultiply ([ax, ay, az, aw], [bx, by, bz, bw])
{
   return [aw * bx + ax * bw + ay * bz - az * by,
           aw * by - ax * bz + ay * bw + az * bx,
           aw * bz + ax * by - ay * bx + az * bw,
           aw * bw - ax * bx - ay * by - az * bz];
}

function axisAngle ([x, y, z, w])
{
   const s = Math .hypot (x, y, z);

   if (s < 1e-12)
      return [0, 0, 1, 0];

   return [x / s, y / s, z / s, 2 * Math .atan2 (s, w)];
}

// The camera for a box { min, max } and a field of view in radians (the smaller of the view's
// angles, as X3D has it): position, orientation and the centre to turn about. azimuth: turned
// this far about the vertical instead, to see the box from another corner.
export function homeView (box, fieldOfView = Math .PI / 4, azimuth = homeAzimuth)
{
   const { min, max } = isEmptyBox (box) ? emptyBox : box;
   const center = min .map ((low, i) => (low + max [i]) / 2);
   const radius = Math .max (smallestRadius, Math .hypot (... min .map ((low, i) => max [i] - low)) / 2);
   const distance = margin * radius / Math .sin (fieldOfView / 2);

   const towardCamera = [Math .sin (azimuth) * Math .cos (homeElevation),
                         Math .sin (homeElevation),
                         Math .cos (azimuth) * Math .cos (homeElevation)];

   // Turned about the vertical first, then tilted down about the camera's own horizontal.
   const yaw   = [0, Math .sin (azimuth / 2), 0, Math .cos (azimuth / 2)];
   const pitch = [Math .sin (-homeElevation / 2), 0, 0, Math .cos (-homeElevation / 2)];

   return {
      position: center .map ((c, i) => c + distance * towardCamera [i]),
      orientation: axisAngle (quaternionMultiply (yaw, pitch)),
      centerOfRotation: center,
   };
}

function isEmptyBox (box)
{
   return !box || ![... box .min, ... box .max] .every (Number .isFinite) ||
      box .min .some ((low, i) => low > box .max [i]);
}

// The box of the pieces of these piece lines in scene units, null for none: each piece reaches
// from its position by its size, in z both ways (the libraries grow a piece forwards or backwards
// from its corner), its position counted from origin, where a piece at 0 0 0 has its corner.
// Followed edits of a big scene ask for it each time: the lines are the world's piece lines, read
// by the places of their fields.
export function piecesBox (lines, origin = [0, 0, 0])
{
   const min = [Infinity, Infinity, Infinity];
   const max = [-Infinity, -Infinity, -Infinity];

   for (const line of lines)
   {
      // "Dilek { velikost rx ry rz poloha x y z …"
      const words = line .split (" ", 10);

      if (words [2] !== "velikost" || words [6] !== "poloha")
         continue;

      for (let i = 0; i < 3; ++ i)
      {
         const place = Number (words [7 + i]) + origin [i];
         const size  = Number (words [3 + i]);
         const low   = i === 2 ? place - Math .abs (size) : Math .min (place, place + size);
         const high  = i === 2 ? place + Math .abs (size) : Math .max (place, place + size);

         min [i] = Math .min (min [i], low);
         max [i] = Math .max (max [i], high);
      }
   }

   return min .every (Number .isFinite) && max .every (Number .isFinite) ? { min, max } : null;
}
