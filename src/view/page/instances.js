// Stand-ins made instances in their place: a piece the user presses, drags or selects is the full
// instance, with its sensors and manipulators.
import { browser } from "./browser.js";
import { createPiece } from "./sceneGraph.js";
import { shownWorld } from "./shownWorld.js";
import { isStandIn } from "./standins/records.js";

function instanceFor (record)
{
   const instance = createPiece (browser .currentScene, record .line);
   const tvar     = record .getNamedNode ("TVAR") .getValue ();

   // Its script gives the shape its geometry a moment later; until then it shows the same.
   instance .getBody () .getNamedNode ("TVAR") .getValue () ._geometry = tvar ._geometry;
   record .drawing .remove (record);

   return instance;
}

// The pieces numbered (from 1) that are stand-ins become instances; the number made.
export function makeInstances (numbers)
{
   const world = shownWorld ();
   const made  = [ ];

   for (const n of numbers)
   {
      const piece = world ?.pieces [n - 1];

      if (!isStandIn (piece))
         continue;

      world .pieces [n - 1] = instanceFor (piece);
      made .push (world .pieces [n - 1]);
   }

   if (made .length)
   {
      world .scene .getRootNodes () .push (... made);

      // The world takes its new children when events are processed, and X_ITE's own pointer pass
      // comes before the next frame.
      browser [Symbol .for ("X_ITE.X3DRoutingContext.processEvents")] ?.();
   }

   return made .length;
}

// Piece n (counted from 1) as an instance.
export function instanceOf (n)
{
   makeInstances ([n]);

   return shownWorld () ?.pieces [n - 1] ?? null;
}
