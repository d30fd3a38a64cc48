// Which pieces show their manipulators (the ball, the arrows and the guide lines beside the
// piece's body): with an editor linked, by default none, the selected pieces having the view's own
// handles instead (handles.js), so that a big scene is not a field of arrows; all as the file says
// when the editor asks for every piece's. A viewer without an editor has no selection and shows
// them as the file says.
// Hiding takes the manipulators out of the piece's tree, sensors and all, and showing puts back
// what was there; the piece's line and its body stay as they are.

import { showStandInManipulators } from "./standins/drawing.js";
import { isStandIn } from "./standins/records.js";

// The parent node (the one whose children hold the body "DILEK") → its children as the piece
// made them, while they are hidden.
const hidden = new WeakMap ();

let selectedOnly = true;

export function setSelectedOnly (on)
{
   selectedOnly = Boolean (on);
}

// pieces: the shown pieces in file order (instances or stand-ins). Stand-ins show their
// manipulators all or none: none while an editor's selection has the view's handles instead.
export function applyManipulators (pieces, selection)
{
   const shown = !selectedOnly || !selection;

   showStandInManipulators (shown);

   pieces .forEach (piece =>
   {
      if (isStandIn (piece))
         return;

      try
      {
         setShown (piece, shown);
      }
      catch (error)
      {
         // A library of its own without a body named DILEK shows its pieces as it made them.
      }
   });
}

// Puts back the manipulators of pieces about to be disposed of, so that their sensors go with
// them.
export function restoreManipulators (pieces)
{
   for (const piece of pieces)
   {
      try
      {
         if (!isStandIn (piece))
            setShown (piece, true);
      }
      catch
      {
         // Nothing of it was hidden.
      }
   }
}

function nodeOf (value)
{
   return Array .isArray (value ?.getType ?.()) ? value : value ?.getValue ?.() ?? null;
}

// A piece → its body and the body's parent, looked up once: a big scene's pieces are gone over
// at every change of the selection.
const places = new WeakMap ();

function placeOf (piece)
{
   if (!places .has (piece))
   {
      const body = piece .getBody () .getNamedNode ("DILEK") .getValue ();

      places .set (piece, { body, parent: parentOf (piece .getBody () .getRootNodes (), body) });
   }

   return places .get (piece);
}

function setShown (piece, shown)
{
   const { body, parent } = placeOf (piece);

   if (!parent || shown !== hidden .has (parent))
      return;

   const children = parent .getField ("children");

   if (shown)
   {
      children .setValue (hidden .get (parent));
      hidden .delete (parent);
   }
   else
   {
      hidden .set (parent, Array .from (children, nodeOf));
      children .setValue ([body]);
   }
}

function parentOf (roots, target)
{
   for (const root of roots)
   {
      const node = nodeOf (root);

      if (!node ?._children)
         continue;

      const children = Array .from (node ._children, nodeOf);

      if (children .includes (target))
         return node;

      const found = parentOf (children, target);

      if (found)
         return found;
   }

   return null;
}
