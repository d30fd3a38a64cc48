// The pieces the editor hides: neither drawn, picked nor framed. A stand-in's numbers are drawn
// as nothing and its kind passes over it when picking; an instance's whole drawn tree, its
// manipulators and their sensors with it, is hidden. Pieces are numbered from 1 in file order.
import { hidePiece, shownPieces } from "./sceneGraph.js";

let hidden    = new Set ();
const applied = new WeakMap (); // piece → whether it is hidden now

// numbers: the hidden pieces, none to show all; anything else is no list.
export function hide (numbers)
{
   if (!Array .isArray (numbers))
      return;

   hidden = new Set (numbers .filter (Number .isInteger));
   applyHidden ();
}

export function isHidden (n)
{
   return hidden .has (n);
}

// Piece n drawn or not as the editor says.
export function hideIfHidden (piece, n)
{
   const hide = hidden .has (n);

   if ((applied .get (piece) ?? false) === hide)
      return;

   try
   {
      hidePiece (piece, hide, "editor");
      applied .set (piece, hide);
   }
   catch
   {
      // A library of its own whose piece has no drawn tree to hide: it stays drawn.
   }
}

// Every piece of the shown world drawn or not as the editor says: after a show, whose new
// pieces know nothing of it.
export function applyHidden ()
{
   shownPieces () .forEach ((piece, i) => hideIfHidden (piece, i + 1));
}
