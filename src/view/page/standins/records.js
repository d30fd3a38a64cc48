import { browser } from "../browser.js";
import { lineValues } from "../pieceLine.js";

// A stand-in: a piece drawn as numbers in its kind's instanced shapes, which answers in place of
// an instance. Its own tree of nodes (its named nodes, its line's fields) is made only when asked
// for, by the probe, an export or a picture, and is never drawn.
export class StandIn
{
   // kind: { instance, drawing }; makeTree (record): the top node of its tree, its named nodes
   // put in record .named.
   constructor (line, kind, makeTree)
   {
      this .line     = line;
      this .kind     = kind .instance; // the instance it copies
      this .drawing  = kind .drawing;
      this .slot     = -1;
      this .hides    = new Set (); // why it is not drawn: "picture", "editor"
      this .makeTree = makeTree;
      this .forgetTree ();
   }

   // The tree is made anew from the line when next asked for.
   forgetTree ()
   {
      this .named      = new Map ();
      this .lineFields = [ ]; // the fields of its nodes that take a value of the line: { field, from }
      this .fields     = new Map ();
      this .tree       = null;
   }

   get top ()
   {
      return this .tree ??= this .makeTree (this);
   }

   getBody () { return this; }
   getTypeName () { return "Dilek"; }
   getRootNodes () { return [{ getValue: () => this .top }]; }

   getNamedNode (name)
   {
      const top  = this .top;
      const node = this .named .get (name);

      if (!node || !top)
         throw new Error (`Unknown named node '${name}'.`);

      return { getValue: () => node };
   }

   getField (name)
   {
      if (!this .fields .has (name))
      {
         const field = this .kind .getField (name) .create ();

         field .fromString (lineValues (this .line) [name], browser .currentScene);
         this .fields .set (name, field);
      }

      return this .fields .get (name);
   }

   // Drawn where it stands or not, for why.
   hide (hidden, why)
   {
      if (hidden)
         this .hides .add (why);
      else
         this .hides .delete (why);

      this .drawing .write (this, this .hidden ? null : lineValues (this .line));
   }

   get hidden ()
   {
      return this .hides .size > 0;
   }

   // Its body in scene coordinates, from the drawn numbers.
   box ()
   {
      return this .drawing .bodyBox (this);
   }
}

export function isStandIn (piece)
{
   return piece instanceof StandIn;
}
