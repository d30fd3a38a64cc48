// The view's camera as plain numbers and rays from the screen into the scene: what a press lands on
// is found against the pieces' boxes, as the editor wrote them, never in the scene's nodes, by the
// same rules as the viewer's own process (commands/ViewPointing.cpp), which checks what the page
// reports. Boxes are in hundredths along the scene's axes (snapping.js); screen points are the
// view's CSS pixels, y downwards.

// A camera from what the page reports of it: { view, fieldOfView, width, height }, view being the
// 16 numbers that take a scene point (a row vector) into the viewpoint's space, as X3D's Matrix4
// holds them. It gains toCamera, as handleGeometry.js asks of a camera.
export function cameraOf ({ view, fieldOfView, width, height })
{
   const toCamera = ([x, y, z]) => [0, 1, 2] .map (j => x * view [j] + y * view [4 + j] + z * view [8 + j] + view [12 + j]);

   return { view, fieldOfView, width, height, toCamera };
}

// The ray from the camera through a screen point, { from, along } in scene units, or null.
export function rayThrough ({ view: m, fieldOfView, width, height }, [x, y])
{
   const [a, b, c, d, e, f, g, h, k] = [m [0], m [1], m [2], m [4], m [5], m [6], m [8], m [9], m [10]];
   const det     = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
   const perUnit = Math .min (width, height) / (2 * Math .tan (fieldOfView / 2));

   if (!(Math .abs (det) > 1e-12) || !(perUnit > 0) || !Number .isFinite (perUnit))
      return null;

   const inverse = [(e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det,
                    (f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det,
                    (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det];
   const times = v => [0, 1, 2] .map (j => v [0] * inverse [j] + v [1] * inverse [3 + j] + v [2] * inverse [6 + j]);

   return {
      from:  times ([-m [12], -m [13], -m [14]]),
      along: times ([(x - width / 2) / perUnit, -(y - height / 2) / perUnit, -1]),
   };
}

const hundredthsOf = v => v .map (n => Math .round (n * 100));

// The first box the ray enters ahead of the camera, among those skip (i) leaves, and the point
// where it enters it in hundredths: { index, point }, or null.
export function firstHit ({ from, along }, boxes, skip = () => false)
{
   let best = null, nearest = Infinity;

   boxes .forEach ((box, index) =>
   {
      if (!box || skip (index))
         return;

      let enter = -Infinity, exit = Infinity;

      for (let a = 0; a < 3 && enter <= exit; ++ a)
      {
         const [low, high] = [box .min [a] / 100, box .max [a] / 100];

         if (along [a] === 0)
         {
            if (from [a] < low || from [a] > high)
               exit = -1;

            continue;
         }

         const [t1, t2] = [(low - from [a]) / along [a], (high - from [a]) / along [a]];

         enter = Math .max (enter, Math .min (t1, t2));
         exit  = Math .min (exit, Math .max (t1, t2));
      }

      // A box the camera stands in is not seen from outside.
      if (enter <= exit && enter >= 0 && enter < nearest)
      {
         nearest = enter;
         best    = { index, point: hundredthsOf (from .map ((v, a) => v + enter * along [a])) };
      }
   });

   return best;
}

// Where a ray that points down meets the floor, in hundredths, or null.
export function floorHit ({ from, along })
{
   if (!(along [1] < 0 && from [1] > 0))
      return null;

   const t = -from [1] / along [1];

   return hundredthsOf ([from [0] + t * along [0], 0, from [2] + t * along [2]]);
}
