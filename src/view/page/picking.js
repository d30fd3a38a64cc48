// What a press lands on, found against the pieces' boxes as the editor wrote them with the camera
// the page draws with; and, for the drawing alone, the stand-in whose shape X_ITE's own pass hit.
import { isHidden } from "./hiding.js";
import { shownBoxes } from "./overlaps.js";
import { firstHit, rayThrough } from "./rays.js";
import { camera } from "./screen.js";
import { drawingOf } from "./standins/drawing.js";

// The piece (from 1) whose box a press at the view's point [x, y] lands on first, 0 where none
// is, with the camera it was found with: { piece, camera }; null without a camera.
export function pressedAt (point)
{
   const view = camera ();
   const ray  = view && rayThrough (view, point);

   if (!ray)
      return null;

   const hit = firstHit (ray, shownBoxes () ?.boxes ?? [ ], i => isHidden (i + 1));

   return { piece: hit ? hit .index + 1 : 0, camera: view };
}

// The point of the hit in scene coordinates; pieces are root nodes.
function scenePoint (hit)
{
   return hit .viewMatrix .copy () .inverse () .multVecMatrix (hit .point .copy ());
}

// The stand-in drawn by the hit shape at the hit point and whether the shape is its body's, or
// null when no stand-in's shape was hit.
export function standInHit (hit)
{
   const drawing = hit .id ? drawingOf (hit .shapeNode) : null;
   const record  = drawing ?.recordAt (hit .shapeNode, scenePoint (hit));

   return record ? { record, tvar: drawing .isTvar (hit .shapeNode) } : null;
}
