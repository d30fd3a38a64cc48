// What the pointer found: a piece's body, another part of a piece (its manipulators), or nothing;
// in the instanced drawing of stand-ins, the stand-in at the point it found.
import { shownPieces } from "./sceneGraph.js";
import { drawingOf } from "./standins/drawing.js";
import { isStandIn } from "./standins/records.js";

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

// What the last pointer pass found: { piece, body } with the piece's number (from 1), or none.
export function pieceHit (hit)
{
   if (!hit .id)
      return null;

   const pieces   = shownPieces ();
   const standIn  = standInHit (hit);

   if (standIn)
      return standIn .tvar ? { piece: pieces .indexOf (standIn .record) + 1, body: true } : { piece: 0, body: false };

   const shape = hit .shapeNode;
   const index = pieces .findIndex (node => !isStandIn (node) && node .getBody () .getNamedNode ("TVAR") .getValue () === shape);

   return index >= 0 ? { piece: index + 1, body: true } : { piece: 0, body: false };
}
