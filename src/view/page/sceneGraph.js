// Pieces in X_ITE's scene graph: Dilek instances, and stand-ins drawn by their kinds.
import { browser } from "./browser.js";
import { lineValues } from "./pieceLine.js";
import { shownWorld } from "./shownWorld.js";
import { isStandIn } from "./standins/records.js";

export function isInstance (node)
{
   return node ?.getType () .includes (X3D .X3DConstants .X3DPrototypeInstance);
}

export function isPiece (node)
{
   return isStandIn (node) || (isInstance (node) && node .getTypeName () === "Dilek");
}

// A piece the user has not dragged in the view still shows its line as the file says.
export function undisturbed (node)
{
   // A stand-in has no manipulators to move it.
   if (isStandIn (node))
      return true;

   if (!isPiece (node))
      return false;

   for (const name of ["POSx", "POSy", "POSz"])
   {
      const transform = node .getBody () .getNamedNodes () .get (name) ?.getValue ();

      if (!transform || !transform ._translation .getValue () .equals (X3D .Vector3 .ZERO))
         return false;
   }

   return true;
}

// A Dilek instance made from the world's own prototype, its fields read as the parser reads them.
export function createPiece (scene, line)
{
   const node = scene .createProto ("Dilek", false);

   for (const [name, value] of Object .entries (lineValues (line)))
      node .getField (name) .fromString (value, scene);

   node .setup ();

   return node;
}

// The pieces of the shown world in file order: those of its piece lines, or while none is shown
// whole, its root nodes that are pieces.
export function shownPieces ()
{
   return shownWorld () ?.pieces ?? Array .from (browser .currentScene .getRootNodes (), field => field ?.getValue ()) .filter (isPiece);
}

// A piece drawn where it stands or not: for a picture, its body; for the editor ("editor"), all
// of it. A stand-in is hidden while either hides it.
export function hidePiece (piece, hidden, why = "picture")
{
   if (isStandIn (piece))
      piece .hide (hidden, why);
   else if (why === "editor")
      piece .getInnerNode () .setHidden ?.(hidden);
   else
      bodyOf (piece) .dilek .setHidden ?.(hidden);
}

// Piece number n (counted from 1) of the shown world.
export function pieceNumbered (n)
{
   return shownPieces () [n - 1] ?? null;
}

// The piece's body, the node named DILEK, with the matrix from its coordinates to the piece's.
export function bodyOf (instance)
{
   const body  = instance .getBody ();
   const dilek = body .getNamedNode ("DILEK") .getValue ();

   return { dilek, matrix: pathTo (body .getRootNodes (), dilek) };
}

// The piece's body in scene coordinates; pieces are root nodes.
export function pieceBox (instance)
{
   if (isStandIn (instance))
      return instance .box ();

   const { dilek, matrix } = bodyOf (instance);

   return dilek .getBBox (new X3D .Box3 ()) .multRight (matrix);
}

// The matrix from the coordinates in which target lies to those of nodes.
export function pathTo (nodes, target, matrix = X3D .Matrix4 .IDENTITY .copy ())
{
   for (const field of nodes)
   {
      const node = field ?.getValue ();

      if (!node)
         continue;

      const children = node ._children;

      if (!children || node === target)
         continue;

      const inner = node .getMatrix ? matrix .copy () .multLeft (node .getMatrix ()) : matrix;

      for (const child of children)
      {
         if (child ?.getValue () === target)
            return inner;
      }

      const found = pathTo (children, target, inner);

      if (found)
         return found;
   }

   return null;
}

// Every Dilek piece of the world with the matrix from its coordinates to the scene's: those of
// the head, then those of the piece lines, which are root nodes.
export function scenePieces ()
{
   const pieces = shownWorld () ?.pieces ?? [ ];
   const lines  = new Set (pieces);
   const roots  = Array .from (browser .currentScene .getRootNodes ()) .filter (field => !lines .has (field ?.getValue ()));

   return pieceInstances (roots, X3D .Matrix4 .IDENTITY .copy ())
      .concat (pieces .map (instance => ({ instance, matrix: X3D .Matrix4 .IDENTITY .copy () })));
}

function pieceInstances (nodes, modelMatrix, found = [ ])
{
   for (const field of nodes)
   {
      const node = field ?.getValue ();

      if (!node)
         continue;

      if (isInstance (node))
      {
         if (node .getTypeName () === "Dilek")
            found .push ({ instance: node, matrix: modelMatrix });
      }
      else if (node ._children)
      {
         const matrix = node .getMatrix ? modelMatrix .copy () .multLeft (node .getMatrix ()) : modelMatrix;

         pieceInstances (node ._children, matrix, found);
      }
   }

   return found;
}
